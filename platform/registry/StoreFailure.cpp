/*
 * Puts a failed step and its error number into one line for developers: the step's wording, a
 * colon and the system's text for that number.
 */
#include "platform/registry/StoreFailure.h"

#include <cstring>

namespace {
const char* stepName(StoreStep step) {
    switch (step) {
        case StoreStep::MakeFolder:
            return "make the folder";
        case StoreStep::Lock:
            return "lock";
        case StoreStep::Read:
            return "read";
        case StoreStep::CheckWritable:
            return "check it may be written";
        case StoreStep::SetAside:
            return "set the bad store aside";
        case StoreStep::Write:
            return "write";
    }
    // Reached only by a value that is none of the enumerators.
    return "?";
}
}  // namespace

std::string describeStoreFailure(const StoreFailure& failure) {
    return std::string(stepName(failure.step)) + ": " + std::strerror(failure.error);
}
