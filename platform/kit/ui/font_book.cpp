#include "kit/ui/font_book.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include <unicode/uchar.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <stdexcept>

#include "kit/foundation/blocking_call.h"
#include "kit/ui/font_face.h"

#ifndef MW_FONTS_DIR
#define MW_FONTS_DIR "fonts"
#endif

namespace kit {

namespace {

// Characters that belong to the character before them and are measured in its face.
bool joinsPreviousRun(char32_t c) {
    const auto type = u_charType(static_cast<UChar32>(c));
    return type == U_NON_SPACING_MARK || type == U_ENCLOSING_MARK || type == U_COMBINING_SPACING_MARK ||
           type == U_FORMAT_CHAR || u_hasBinaryProperty(static_cast<UChar32>(c), UCHAR_VARIATION_SELECTOR) ||
           u_hasBinaryProperty(static_cast<UChar32>(c), UCHAR_EMOJI_MODIFIER);
}

bool isIgnorable(char32_t c) {
    return u_hasBinaryProperty(static_cast<UChar32>(c), UCHAR_DEFAULT_IGNORABLE_CODE_POINT);
}

bool isJoinControl(char32_t c) {
    return c == 0x200C || c == 0x200D;
}

// The text as shaped: a tab as four spaces, control characters left out, and
// of the characters that take no room (joiners, direction marks and overrides,
// soft hyphens, zero-width spaces…) only those that change how their
// neighbours are drawn: a joiner or non-joiner alone between two characters,
// a variation selector right after one. The rest are never handed to the
// shaper, which spends time on runs of them that grows with their square.
std::u32string shapingText(std::u32string_view text) {
    std::u32string result;
    result.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char32_t c = text[i];
        if (c == U'\t') {
            result.append(4, U' ');
            continue;
        }
        if (u_charType(static_cast<UChar32>(c)) == U_CONTROL_CHAR) continue;
        if (!isIgnorable(c)) {
            result.push_back(c);
            continue;
        }
        const bool afterCharacter = i > 0 && !isIgnorable(text[i - 1]) && text[i - 1] != U'\t' &&
                                    u_charType(static_cast<UChar32>(text[i - 1])) != U_CONTROL_CHAR;
        if (!afterCharacter) continue;
        const bool beforeCharacter = i + 1 < text.size() && !isIgnorable(text[i + 1]);
        if ((isJoinControl(c) && beforeCharacter) ||
            u_hasBinaryProperty(static_cast<UChar32>(c), UCHAR_VARIATION_SELECTOR)) {
            result.push_back(c);
        }
    }
    return result;
}

// Where a piece of a run may end: before a character that starts a cluster
// of its own (no mark or joiner, and no joiner before it).
bool startsCluster(std::u32string_view text, std::size_t i) {
    return !joinsPreviousRun(text[i]) && !isJoinControl(text[i]) && (i == 0 || !isJoinControl(text[i - 1]));
}

}  // namespace

FontBook& FontBook::shared() {
    static FontBook* book = [] {
        try {
            return new FontBook(fontsDirectory());
        } catch (const std::exception& error) {
            std::fprintf(stderr, "%s\n", error.what());
            std::fflush(stderr);
            std::abort();
        }
    }();
    return *book;
}

std::string FontBook::fontsDirectory() {
    if (const char* env = std::getenv("MW_FONTS_DIR"); env != nullptr && *env != '\0') return env;
    return MW_FONTS_DIR;
}

FontBook::FontBook(const std::string& directory) {
    const std::string tablePath = directory + "/fonts.json";
    const BlockingCall blocking(BlockingCall::Kind::FileAccess, "the fonts table read", CallSite::current());
    std::ifstream in(tablePath, std::ios::binary);
    if (!in) {
        throw std::runtime_error(
            "kit: cannot read the fonts table " + tablePath +
            " (the fonts folder is made by CMake from resources/fonts.json; MW_FONTS_DIR "
            "names another)");
    }
    std::stringstream content;
    content << in.rdbuf();
    nlohmann::json table;
    try {
        table = nlohmann::json::parse(content.str());
        FT_Library library = nullptr;
        if (FT_Init_FreeType(&library) != 0) throw std::runtime_error("FreeType did not start");
        library_.reset(library);
        std::unordered_map<std::string, std::size_t> faceByName;
        for (const auto& [name, face] : table.at("faces").items()) {
            const std::string path = directory + "/" + face.at("file").get<std::string>();
            faces_.push_back(std::make_unique<FontFace>(library_.get(), path, face.value("index", 0)));
            faceByName[name] = faceNames_.size();
            faceNames_.push_back(name);
        }
        for (const auto& [name, list] : table.at("fonts").items()) {
            Chain chain;
            for (const auto& faceName : list) {
                const auto found = faceByName.find(faceName.get<std::string>());
                if (found == faceByName.end()) {
                    throw std::runtime_error("the font " + name + " names the face " +
                                             faceName.get<std::string>() + ", which the table does not hold");
                }
                chain.faces.push_back(found->second);
            }
            if (chain.faces.empty()) throw std::runtime_error("the font " + name + " names no face");
            chainByName_[name] = chains_.size();
            chains_.push_back(std::move(chain));
            chainNames_.push_back(name);
            characterWidths_.emplace_back();
        }
        const auto fallback = chainByName_.find(table.at("fallback").get<std::string>());
        const auto boldFallback = chainByName_.find(table.at("boldFallback").get<std::string>());
        if (fallback == chainByName_.end() || boldFallback == chainByName_.end()) {
            throw std::runtime_error("the fallback fonts are not in the table's fonts");
        }
        fallbackChain_ = fallback->second;
        boldFallbackChain_ = boldFallback->second;
    } catch (const std::exception& error) {
        // The faces and the library opened so far go with the members.
        const std::string what = error.what();
        if (what.rfind("kit: ", 0) == 0) throw;
        throw std::runtime_error("kit: the fonts table " + tablePath + " cannot be used: " + what);
    }
}

// Here, where FontFace is complete.
FontBook::~FontBook() = default;

std::size_t FontBook::chainFor(const std::string& fontName) {
    const auto found = chainByName_.find(fontName);
    if (found != chainByName_.end()) return found->second;
    // Bold as kit reads a name everywhere else, so the page (which asks the
    // same of the font) draws an unknown name in the chain it was measured in.
    const std::size_t chain = Font::named(fontName, 1).isBold() ? boldFallbackChain_ : fallbackChain_;
    if (rememberedUnknownNames() < kRememberedUnknownNames) chainByName_.emplace(fontName, chain);
    return chain;
}

std::size_t FontBook::faceIndexFor(char32_t c, const Chain& chain) const {
    for (const std::size_t face : chain.faces) {
        if (faces_[face]->hasGlyph(c)) return face;
    }
    return chain.faces.front();
}

double FontBook::shapeInEms(const std::u32string& text, const Chain& chain) const {
    double sum = 0;
    std::size_t start = 0;
    std::size_t runFace = chain.faces.front();
    for (std::size_t i = 0; i < text.size(); ++i) {
        const bool joins = i > 0 && joinsPreviousRun(text[i]);
        const std::size_t face = joins ? runFace : faceIndexFor(text[i], chain);
        if (i == 0) {
            runFace = face;
        } else if (face != runFace) {
            sum += shapeRunInEms(text, start, i, *faces_[runFace]);
            start = i;
            runFace = face;
        }
    }
    sum += shapeRunInEms(text, start, text.size(), *faces_[runFace]);
    return sum;
}

double FontBook::shapeRunInEms(const std::u32string& text, std::size_t start, std::size_t end,
                               const FontFace& face) const {
    // The shaper's time on one run can grow faster than its length (a mark
    // looks back over the marks before it for its base): a long run is shaped
    // in pieces, each ending before a cluster's first character, or at the
    // piece's length when one cluster is longer than a piece.
    double sum = 0;
    while (end - start > kShapedPieceLength) {
        std::size_t cut = start + kShapedPieceLength;
        while (cut > start && !startsCluster(text, cut)) --cut;
        if (cut == start) cut = start + kShapedPieceLength;
        sum += shapePiece(text, start, cut, face);
        start = cut;
    }
    return sum + shapePiece(text, start, end, face);
}

double FontBook::shapePiece(const std::u32string& text, std::size_t start, std::size_t end,
                            const FontFace& face) const {
    shaped_.characters += end - start;
    shaped_.longestPiece = std::max(shaped_.longestPiece, end - start);
    return face.shapedWidth(text, start, end - start);
}

double FontBook::width(std::u32string_view text, const Font& font) {
    if (text.empty()) return 0;
    if (text.size() == 1 && text.front() != U'\t' &&
        u_charType(static_cast<UChar32>(text.front())) != U_CONTROL_CHAR && !isIgnorable(text.front())) {
        // One character (each of a CJK text's pieces): kept apart, without building a key.
        std::lock_guard lock(mutex_);
        const std::size_t chainIndex = chainFor(font.name);
        auto& characters = characterWidths_[chainIndex];
        if (const auto found = characters.find(text.front()); found != characters.end()) {
            return found->second * font.size;
        }
        const double ems = shapeInEms(std::u32string(text), chains_[chainIndex]);
        if (characters.size() >= kCacheEntries) characters.clear();
        characters.emplace(text.front(), ems);
        return ems * font.size;
    }
    const std::u32string shaped = shapingText(text);
    if (shaped.empty()) return 0;
    std::lock_guard lock(mutex_);
    const std::size_t chainIndex = chainFor(font.name);
    const Chain& chain = chains_[chainIndex];
    if (shaped.size() > kCachedTextLength) return shapeInEms(shaped, chain) * font.size;

    std::u32string key;
    key.reserve(shaped.size() + 1);
    key.push_back(static_cast<char32_t>(chainIndex));
    key += shaped;
    if (const auto found = recent_.find(key); found != recent_.end()) return found->second * font.size;
    double ems = 0;
    if (const auto found = older_.find(key); found != older_.end()) {
        ems = found->second;
    } else {
        ems = shapeInEms(shaped, chain);
    }
    if (recent_.size() >= kCacheEntries) {
        older_ = std::move(recent_);
        recent_.clear();
    }
    recent_.emplace(std::move(key), ems);
    return ems * font.size;
}

std::string FontBook::tableFontFor(const std::string& fontName) {
    std::lock_guard lock(mutex_);
    return chainNames_[chainFor(fontName)];
}

std::vector<std::string> FontBook::faceNames(const std::string& fontName) {
    std::lock_guard lock(mutex_);
    std::vector<std::string> result;
    for (const std::size_t face : chains_[chainFor(fontName)].faces) result.push_back(faceNames_[face]);
    return result;
}

std::string FontBook::faceFor(char32_t character, const Font& font) {
    std::lock_guard lock(mutex_);
    return faceNames_[faceIndexFor(character, chains_[chainFor(font.name)])];
}

std::size_t FontBook::unknownNames() const {
    std::lock_guard lock(mutex_);
    return rememberedUnknownNames();
}

std::size_t FontBook::rememberedUnknownNames() const {
    return chainByName_.size() - chainNames_.size();
}

FontBook::Shaped FontBook::shaped() const {
    std::lock_guard lock(mutex_);
    return shaped_;
}

std::size_t FontBook::cachedTexts() const {
    std::lock_guard lock(mutex_);
    std::size_t characters = 0;
    for (const auto& widths : characterWidths_) characters += widths.size();
    return recent_.size() + older_.size() + characters;
}

}  // namespace kit
