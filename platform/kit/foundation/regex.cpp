/*
 * Tests whole texts against ICU patterns, compiling each pattern at most once per thread. Both the
 * pattern and the text go from UTF-8 to ICU's UTF-16 strings first, and any ICU error ends as no
 * match.
 */
#include "kit/foundation/regex.h"

#include <unicode/regex.h>
#include <unicode/unistr.h>

#include <map>
#include <memory>
#include <string>

namespace kit {

namespace {

// Patterns are few and fixed, so each thread keeps the ones it compiled.
const icu::RegexPattern* compiled(std::string_view pattern) {
    // The transparent comparator lets find() take the string_view without building a std::string.
    thread_local std::map<std::string, std::unique_ptr<icu::RegexPattern>, std::less<>> cache;
    if (const auto found = cache.find(pattern); found != cache.end()) {
        return found->second.get();
    }
    UErrorCode status = U_ZERO_ERROR;
    UParseError parseError{};
    std::unique_ptr<icu::RegexPattern> regex(icu::RegexPattern::compile(
        icu::UnicodeString::fromUTF8(icu::StringPiece(pattern.data(), static_cast<int32_t>(pattern.size()))),
        0, parseError, status));
    if (U_FAILURE(status)) {
        // A failed pattern is cached as null, so later calls get the null without compiling it
        // again.
        regex.reset();
    }
    return cache.emplace(std::string(pattern), std::move(regex)).first->second.get();
}

}  // namespace

bool matches(std::string_view text, std::string_view icuPattern) {
    const icu::RegexPattern* pattern = compiled(icuPattern);
    if (pattern == nullptr) {
        return false;
    }
    UErrorCode status = U_ZERO_ERROR;
    // The matcher refers to this string rather than copying it, so it must outlive the matcher.
    const icu::UnicodeString input =
        icu::UnicodeString::fromUTF8(icu::StringPiece(text.data(), static_cast<int32_t>(text.size())));
    std::unique_ptr<icu::RegexMatcher> matcher(pattern->matcher(input, status));
    if (U_FAILURE(status)) {
        return false;
    }
    const bool result = matcher->matches(status);
    return U_SUCCESS(status) && result;
}

}  // namespace kit
