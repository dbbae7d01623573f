#pragma once
// The small pictures of the browsing controls: folders, documents and drive kinds (16 x 16).

#include <QPixmap>

#include "platform/controls/VolumeTable.h"

namespace browsePicture {
const QPixmap& openFolder();
const QPixmap& closedFolder();
const QPixmap& document();
const QPixmap& drive(DriveKind kind);
}  // namespace browsePicture
