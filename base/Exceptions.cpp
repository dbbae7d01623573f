#include "base/Exceptions.h"

#include <cerrno>
#include <cstring>

#include "base/Messages.h"

namespace {
std::string inOutText(int errorCode) {
    switch (errorCode) {
        case ENOENT:
            return msg::FileNotFound;
        case ENOTDIR:
            return msg::PathNotFound;
        case EACCES:
        case EPERM:
            return msg::AccessDenied;
        default:
            return formatMessage(msg::InOutError, errorCode);
    }
}
}  // namespace

EInOutError::EInOutError(int errorCode) : Exception(inOutText(errorCode)), errorCode_(errorCode) {}

void raiseUnknownExtension(const std::string& extensionAsWritten) {
    throw EInvalidGraphic(formatMessage(msg::UnknownExtension, extensionAsWritten));
}
void raiseFOpen(const std::string& path) {
    throw EFOpenError(formatMessage(msg::CannotOpenFile, path));
}
void raiseFCreate(const std::string& path) {
    throw EFCreateError(formatMessage(msg::CannotCreateFile, path));
}
void raiseReadError() { throw EReadError(msg::StreamRead); }
void raiseWriteError() { throw EWriteError(msg::StreamWrite); }
void raiseZeroDivide() { throw EZeroDivide(msg::ZeroDivide); }
void raiseInvalidOp() { throw EInvalidOp(msg::InvalidOp); }
