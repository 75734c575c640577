#include "text_prefix.h"

#include <unicode/brkiter.h>
#include <unicode/locid.h>
#include <unicode/utext.h>
#include <unicode/utf8.h>

#include <cstdint>
#include <memory>

namespace frontend {

namespace {

// The grapheme clusters' rules, made once for each thread that cuts.
icu::BreakIterator* graphemes() {
    thread_local const std::unique_ptr<icu::BreakIterator> iterator = [] {
        UErrorCode status = U_ZERO_ERROR;
        std::unique_ptr<icu::BreakIterator> made(
            icu::BreakIterator::createCharacterInstance(icu::Locale::getRoot(), status));
        return U_SUCCESS(status) ? std::move(made) : nullptr;
    }();
    return iterator.get();
}

// Where the character the byte `cut` falls in begins, `text` holding one code
// point past the cut (all the rules need to see); `cut` itself when a
// character begins there, or when the one it falls in begins the text.
std::size_t graphemeStart(std::string_view text, std::size_t cut) {
    icu::BreakIterator* iterator = graphemes();
    if (iterator == nullptr) return cut;
    UErrorCode status = U_ZERO_ERROR;
    UText* opened = utext_openUTF8(nullptr, text.data(), static_cast<std::int64_t>(text.size()), &status);
    const std::unique_ptr<UText, UText* (*)(UText*)> utext(opened, utext_close);
    if (U_FAILURE(status)) return cut;
    iterator->setText(utext.get(), status);
    if (U_FAILURE(status)) return cut;
    // (The iterator keeps a reference to the text, read only here: each cut
    // sets its own text before it asks.)
    const auto at = static_cast<std::int32_t>(cut);
    std::size_t start = cut;
    if (!iterator->isBoundary(at)) {
        const std::int32_t before = iterator->preceding(at);
        if (before > 0 && before < at) start = static_cast<std::size_t>(before);
    }
    return start;
}

}  // namespace

std::string_view textPrefix16(std::string_view text, std::size_t units) {
    // No character takes more UTF-16 units than UTF-8 bytes.
    if (text.size() <= units) return text;
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(text.data());
    const auto length = static_cast<std::int32_t>(text.size());
    std::int32_t index = 0;
    std::size_t counted = 0;
    for (;;) {
        const std::int32_t start = index;
        if (start == length) return text;
        UChar32 c = 0;
        U8_NEXT(bytes, index, length, c);
        counted += c > 0xFFFF ? 2 : 1;
        if (counted > units) {
            // `start` begins the first character left out; `index` ends it.
            const std::size_t cut = static_cast<std::size_t>(start);
            return text.substr(0, graphemeStart(text.substr(0, static_cast<std::size_t>(index)), cut));
        }
    }
}

}  // namespace frontend
