#include "platform/Exceptions.h"

#include <cerrno>
#include <cstring>

#include "platform/Messages.h"

namespace {
std::string replacePlaceholder(const char* pattern, const char* token, const std::string& value) {
    std::string text(pattern);
    const auto at = text.find(token);
    if (at != std::string::npos) text.replace(at, 2, value);
    return text;
}

std::string inOutText(int errorCode) {
    switch (errorCode) {
        case ENOENT: return msg::FileNotFound;
        case ENOTDIR: return msg::PathNotFound;
        case EACCES:
        case EPERM: return msg::AccessDenied;
        default: return FormatMessage(msg::InOutError, errorCode);
    }
}
}  // namespace

std::string FormatMessage(const char* pattern, const std::string& argument) {
    return replacePlaceholder(pattern, "%s", argument);
}

std::string FormatMessage(const char* pattern, long long argument) {
    return replacePlaceholder(pattern, "%d", std::to_string(argument));
}

EInOutError::EInOutError(int errorCode) : Exception(inOutText(errorCode)), errorCode_(errorCode) {}

void RaiseUnknownExtension(const std::string& extensionAsWritten) {
    throw EInvalidGraphic(FormatMessage(msg::UnknownExtension, extensionAsWritten));
}
void RaiseFOpen(const std::string& path) { throw EFOpenError(FormatMessage(msg::CannotOpenFile, path)); }
void RaiseFCreate(const std::string& path) {
    throw EFCreateError(FormatMessage(msg::CannotCreateFile, path));
}
void RaiseReadError() { throw EReadError(msg::StreamRead); }
void RaiseWriteError() { throw EWriteError(msg::StreamWrite); }
void RaiseZeroDivide() { throw EZeroDivide(msg::ZeroDivide); }
void RaiseInvalidOp() { throw EInvalidOp(msg::InvalidOp); }
