/*
 * Turns the kind of a decode failure into the matching exception, returning quietly when there is
 * no error to show.
 */
#include "pictures/DecodeFailure.h"

#include <QtGlobal>

#include "base/Exceptions.h"
#include "base/Messages.h"

void raiseDecodeFailure(const DecodeFailure& failure, const char* invalidText) {
    switch (failure.kind) {
        case DecodeKind::None:
        case DecodeKind::Stopped:
            return;
        case DecodeKind::StreamRead:
            // No break follows: raiseReadError has to throw, or control would run on into the
            // Invalid case.
            raiseReadError();
        case DecodeKind::Invalid:
            Q_ASSERT(invalidText);
            throw EInvalidGraphic(invalidText);
        case DecodeKind::OutOfMemory:
            throw EOutOfMemory(msg::kOutOfMemory);
        case DecodeKind::Jpeg:
            throw EJPEG(formatMessage(msg::kJpegError, failure.code));
    }
}
