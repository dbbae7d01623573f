#include "pictures/FileBytes.h"

#include <sys/file.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

#include "base/Exceptions.h"
#include "base/InputFile.h"
#include "base/Messages.h"
#include "pictures/ImageLimits.h"

std::shared_ptr<const Bytes> ReadFileBytes(const std::string& path) {
    const InputFile file(path);
    if (!file.isOpen()) raiseFOpen(path);
    // Others may read the file while we do; a cooperating writer waits (advisory only on Linux).
    ::flock(file.fd(), LOCK_SH | LOCK_NB);

    if (file.size() > kImageLimits.maxFileBytes) throw EOutOfMemory(msg::OutOfMemory);
    // Read straight into the buffer, to the end rather than trusting the size: the file may
    // grow or shrink meanwhile.
    auto bytes = std::make_shared<Bytes>(std::size_t(file.size()) + 1);
    std::size_t filled = 0;
    for (;;) {
        if (filled == bytes->size()) {
            if (std::int64_t(filled) >= kImageLimits.maxFileBytes)
                throw EOutOfMemory(msg::OutOfMemory);
            bytes->resize(std::size_t(std::min<std::int64_t>(std::int64_t(filled) * 2 + 4096,
                                                             kImageLimits.maxFileBytes)));
        }
        const ssize_t got = ::read(file.fd(), bytes->data() + filled, bytes->size() - filled);
        if (got < 0) {
            if (errno == EINTR) continue;
            raiseReadError();
        }
        if (got == 0) break;
        filled += std::size_t(got);
    }
    bytes->resize(filled);
    return bytes;
}
