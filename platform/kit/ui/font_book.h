#pragma once

#include <cstddef>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "kit/ui/font.h"
#include "kit/ui/font_handles.h"

namespace kit {

class FontFace;

// The faces text is measured in, read once from the fonts folder: its table
// fonts.json (resources/fonts.json, copied by cmake/Fonts.cmake with the faces
// and their licences into build/fonts) gives each font name the client uses a
// chain of faces. A text is cut into runs by face, each character going to the
// first face of its font's chain that has a glyph for it (a mark, a variation
// selector or a joiner stays in the run before it; a character no face has goes
// to the first, as its "missing" glyph); each run is shaped with HarfBuzz and
// the advances summed. Widths scale linearly with the size (unhinted, exact).
// Characters that take no room are left out before shaping (see shapingText in
// font_book.cpp), and a run longer than kShapedPieceLength is shaped in pieces
// cut between clusters, so a width costs time in proportion to the text.
// A name the table does not hold measures as the system font (its bold when the
// name holds "-Bold"); up to kRememberedUnknownNames such names are remembered
// with their chain, the rest read again each time they come.
//
// Widths of short texts (a word, a character) are kept per face chain in ems, so
// any size reuses them: texts of the last two generations of kCacheEntries (a
// full generation is dropped whole), and up to kCacheEntries single characters
// per chain (dropped together when full).
// Safe to use from any thread.
class FontBook {
  public:
    static constexpr std::size_t kCacheEntries = 4096;
    // Texts longer than this are shaped every time rather than kept.
    static constexpr std::size_t kCachedTextLength = 64;
    // The most characters handed to the shaper at once.
    static constexpr std::size_t kShapedPieceLength = 256;
    // The client's own code names a handful of fonts, but names also come
    // with the texts to measure (a dump's runs), so any number of them may be
    // met: this many keeps every name really in use one lookup away, while a
    // stream of made-up names costs the book no more than a few kilobytes.
    static constexpr std::size_t kRememberedUnknownNames = 64;

    // The book of the fonts folder (fontsDirectory()), read on first use. A
    // folder, table or face that cannot be read stops the process with a
    // message naming the file: no text is ever measured as zero wide.
    static FontBook& shared();
    // $MW_FONTS_DIR when set, else the build's fonts folder.
    static std::string fontsDirectory();

    // Reads the table and opens every face it names; throws std::runtime_error
    // naming the file that could not be read.
    explicit FontBook(const std::string& directory);
    ~FontBook();
    FontBook(const FontBook&) = delete;
    FontBook& operator=(const FontBook&) = delete;

    // The width of the text on one line in `font` (tabs as four spaces, control
    // characters as nothing).
    double width(std::u32string_view text, const Font& font);
    // The table's font a font name is measured in: the name itself when the
    // table has it, else the table's fallback of the name's weight. The page
    // draws the name in that font, so what it draws is what was measured.
    std::string tableFontFor(const std::string& fontName);
    // The faces (their names in the table) a font's characters are looked up in.
    std::vector<std::string> faceNames(const std::string& fontName);
    // The name of the face that measures `character` in `font`.
    std::string faceFor(char32_t character, const Font& font);
    // How many widths the caches hold.
    std::size_t cachedTexts() const;
    // How many names the table lacks are remembered with their chain.
    std::size_t unknownNames() const;
    // What the shaper has been handed: characters in all, and the most at once.
    struct Shaped {
        std::size_t characters = 0;
        std::size_t longestPiece = 0;
    };
    Shaped shaped() const;

  private:
    struct Chain {
        std::vector<std::size_t> faces;  // indices into faces_
    };

    std::size_t chainFor(const std::string& fontName);
    std::size_t rememberedUnknownNames() const;
    std::size_t faceIndexFor(char32_t character, const Chain& chain) const;
    double shapeInEms(const std::u32string& text, const Chain& chain) const;
    double shapeRunInEms(const std::u32string& text, std::size_t start, std::size_t end,
                         const FontFace& face) const;
    double shapePiece(const std::u32string& text, std::size_t start, std::size_t end,
                      const FontFace& face) const;

    mutable std::mutex mutex_;
    // Declared before the faces opened with it, so released after them.
    FreeTypeLibrary library_;
    std::vector<std::unique_ptr<FontFace>> faces_;
    std::vector<std::string> faceNames_;
    std::vector<Chain> chains_;
    // The table's name of each chain.
    std::vector<std::string> chainNames_;
    // The table's names, then the unknown names remembered (see chainFor).
    std::unordered_map<std::string, std::size_t> chainByName_;
    std::size_t fallbackChain_ = 0;
    std::size_t boldFallbackChain_ = 0;
    // Key: the chain's index as the first character, then the text.
    std::unordered_map<std::u32string, double> recent_;
    std::unordered_map<std::u32string, double> older_;
    // One character's width per chain (at most kCacheEntries each).
    std::vector<std::unordered_map<char32_t, double>> characterWidths_;
    mutable Shaped shaped_;
};

}  // namespace kit
