#pragma once
// Why a picture could not be decoded: one vocabulary for every decoder (bitmap files, icons,
// the PNG and JPEG readers, bitmaps inside metafile records), and the one place that turns a
// failure into the error the user sees, with the program's exact texts.

#include <string>
#include <utility>

enum class DecodeKind {
    None,         // decoded
    StreamRead,   // a part of fixed size (a header, masks, a colour table) is cut off
    Invalid,      // malformed or unsupported
    OutOfMemory,  // larger than the limits, or the allocation failed
    Stopped,      // ended on request: nobody wants the result any more
    Jpeg,         // a fatal error of the JPEG library, its message code in `code`
};

// Default-constructed: no failure. A decode's result holds one beside what it decoded.
struct DecodeFailure {
    DecodeKind kind = DecodeKind::None;
    std::string reason;  // what exactly was wrong, for tests, traces and the developer
    int code = 0;        // Jpeg: the library's message code

    explicit operator bool() const { return kind != DecodeKind::None; }
    bool operator==(DecodeKind other) const { return kind == other; }
};

// A decode's result (any type with a `failure` member) that holds only its failure.
template <class Result>
Result failedResult(DecodeFailure failure) {
    Result result;
    result.failure = std::move(failure);
    return result;
}

// Raises the error class of a failure with the program's exact text: StreamRead -> EReadError
// "Stream read error"; Invalid -> EInvalidGraphic with invalidText, the format's own "... is not
// valid" (a format that never fails Invalid, as JPEG, passes none); OutOfMemory -> EOutOfMemory
// "Out of memory"; Jpeg -> EJPEG "JPEG error #<code>". Returns for no failure and for Stopped,
// whose result nobody waits for.
void raiseDecodeFailure(const DecodeFailure& failure, const char* invalidText = nullptr);
