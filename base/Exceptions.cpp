/*
 * Turns failures into exceptions whose wording comes from msg, filling in the path, extension or
 * error number where the pattern has a place for it.
 */
#include "base/Exceptions.h"

#include <cerrno>
#include <cstring>

#include "base/Messages.h"

namespace {
std::string inOutText(int errorCode) {
    switch (errorCode) {
        case ENOENT:
            return msg::kFileNotFound;
        case ENOTDIR:
            return msg::kPathNotFound;
        case EACCES:
        case EPERM:
            return msg::kAccessDenied;
        default:
            // Numbers without a text of their own stay visible: ENOSPC, 28 on Linux, gives "I/O
            // error 28".
            return formatMessage(msg::kInOutError, errorCode);
    }
}
}  // namespace

EInOutError::EInOutError(int errorCode) : Exception(inOutText(errorCode)), errorCode_(errorCode) {}

// The extension comes without its dot, which the pattern supplies: "xyz" is shown as "(.xyz)".
void raiseUnknownExtension(const std::string& extensionAsWritten) {
    throw EInvalidGraphic(formatMessage(msg::kUnknownExtension, extensionAsWritten));
}
void raiseFOpen(const std::string& path) {
    throw EFOpenError(formatMessage(msg::kCannotOpenFile, path));
}
void raiseFCreate(const std::string& path) {
    throw EFCreateError(formatMessage(msg::kCannotCreateFile, path));
}
void raiseReadError() { throw EReadError(msg::kStreamRead); }
void raiseWriteError() { throw EWriteError(msg::kStreamWrite); }
void raiseZeroDivide() { throw EZeroDivide(msg::kZeroDivide); }
void raiseInvalidOp() { throw EInvalidOp(msg::kInvalidOp); }
