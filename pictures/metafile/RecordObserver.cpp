/*
 * Builds the trace line by appending, in order, the offset, the name or number, the size and the
 * outcome, with a reason added only if a bitmap failed. The event is only read, and the line
 * carries no line end.
 */
#include "pictures/metafile/RecordObserver.h"

#include <cstdio>

namespace {

std::string_view outcomeText(RecordOutcome outcome) {
    switch (outcome) {
        case RecordOutcome::Played:
            return "played";
        case RecordOutcome::Skipped:
            return "skipped";
        case RecordOutcome::Malformed:
            return "malformed";
        case RecordOutcome::EndedDrawing:
            return "ended the drawing";
        case RecordOutcome::OutOfBudget:
            return "out of budget";
    }
    // Reached only by a value outside the enumerators, since each of them returns above.
    return "?";
}

}  // namespace

std::string describeRecord(const RecordEvent& event) {
    std::string line = "@" + std::to_string(event.offset) + " ";
    if (event.name.empty()) {
        char number[16];
        // Four digits is a minimum, not a limit: 0x12345678 prints all eight, and with the prefix
        // and terminator still fits the 16 bytes.
        std::snprintf(number, sizeof number, "0x%04X", event.type);
        line += "unnamed ";
        line += number;
    } else {
        line += event.name;
    }
    line += " " + std::to_string(event.size) + " ";
    line += outcomeText(event.outcome);
    if (!event.bitmapFailure.empty()) {
        line += " (bitmap: ";
        line += event.bitmapFailure;
        line += ")";
    }
    return line;
}
