#include "pictures/FileBytes.h"

#include <sys/file.h>

#include "base/Exceptions.h"
#include "base/InputFile.h"
#include "pictures/ImageLimits.h"

std::shared_ptr<const FileContent> readFileBytes(const std::string& path) {
    const InputFile file(path);
    if (!file.isOpen()) raiseFOpen(path);
    // Others may read the file while we do; a cooperating writer waits (advisory only on Linux).
    ::flock(file.fd(), LOCK_SH | LOCK_NB);
    return std::make_shared<const FileContent>(
        FileContent::readWhole(file, kImageLimits.maxFileBytes));
}
