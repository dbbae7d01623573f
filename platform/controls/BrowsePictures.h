#pragma once
// The small pictures of the browsing controls: folders, documents and drive kinds (16 x 16).

#include <QPixmap>

#include "platform/controls/VolumeTable.h"

namespace browsePicture {
const QPixmap& OpenFolder();
const QPixmap& ClosedFolder();
const QPixmap& Document();
const QPixmap& Drive(DriveKind kind);
}  // namespace browsePicture
