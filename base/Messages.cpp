/*
 * Fills the first placeholder by text search, not printf, so a percent sign in the value stays as
 * it is; a pattern without the token comes back unchanged.
 */
#include "base/Messages.h"

namespace {
std::string replacePlaceholder(const char* pattern, const char* token, const std::string& value) {
    std::string text(pattern);
    const auto at = text.find(token);
    if (at != std::string::npos) text.replace(at, 2, value);
    return text;
}
}  // namespace

std::string formatMessage(const char* pattern, const std::string& argument) {
    return replacePlaceholder(pattern, "%s", argument);
}

std::string formatMessage(const char* pattern, long long argument) {
    return replacePlaceholder(pattern, "%d", std::to_string(argument));
}
