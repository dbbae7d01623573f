#pragma once
// The error class tree. Catching a class catches its descendants (plain C++ inheritance).
// Messages are byte strings, as paths are: they are shown as UTF-8/local 8-bit text.

#include <exception>
#include <string>

class Exception : public std::exception {
public:
    explicit Exception(std::string message) : message_(std::move(message)) {}
    const std::string& Message() const { return message_; }
    const char* what() const noexcept override { return message_.c_str(); }
    virtual const char* ClassName() const { return "Exception"; }

private:
    std::string message_;
};

#define PIXANE_EXCEPTION(Name, Base)                             \
    class Name : public Base {                                   \
    public:                                                      \
        using Base::Base;                                        \
        const char* ClassName() const override { return #Name; } \
    }

PIXANE_EXCEPTION(EInvalidGraphic, Exception);
PIXANE_EXCEPTION(EJPEG, EInvalidGraphic);
PIXANE_EXCEPTION(EStreamError, Exception);
PIXANE_EXCEPTION(EFOpenError, EStreamError);
PIXANE_EXCEPTION(EFCreateError, EStreamError);
PIXANE_EXCEPTION(EFilerError, EStreamError);
PIXANE_EXCEPTION(EReadError, EFilerError);
PIXANE_EXCEPTION(EWriteError, EFilerError);
PIXANE_EXCEPTION(ERegistryException, Exception);
PIXANE_EXCEPTION(EMathError, Exception);
PIXANE_EXCEPTION(EZeroDivide, EMathError);
PIXANE_EXCEPTION(EInvalidOp, EMathError);
PIXANE_EXCEPTION(EOutOfResources, Exception);
PIXANE_EXCEPTION(EListError, Exception);
PIXANE_EXCEPTION(EOSError, Exception);
PIXANE_EXCEPTION(EOutOfMemory, Exception);

// The silent abort: dropped by the default handler without a message.
class EAbort : public Exception {
public:
    EAbort() : Exception("Operation aborted") {}
    const char* ClassName() const override { return "EAbort"; }
};

// An input/output error carrying errno; a few common numbers get their own text.
class EInOutError : public Exception {
public:
    explicit EInOutError(int errorCode);
    int ErrorCode() const { return errorCode_; }
    const char* ClassName() const override { return "EInOutError"; }

private:
    int errorCode_;
};

#undef PIXANE_EXCEPTION

// Convenience raisers with the program's exact texts.
[[noreturn]] void raiseUnknownExtension(const std::string& extensionAsWritten);
[[noreturn]] void raiseFOpen(const std::string& path);
[[noreturn]] void raiseFCreate(const std::string& path);
[[noreturn]] void raiseReadError();
[[noreturn]] void raiseWriteError();
[[noreturn]] void raiseZeroDivide();
[[noreturn]] void raiseInvalidOp();
