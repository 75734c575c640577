#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace frontend {

// Pure readings of OpenType font files (TrueType outlines or CFF), as the
// page's browser takes them.

// One face of a font collection (a .ttc) laid out as a font file of its own,
// without copying the collection: a new header and table records, then each
// table as it lies in the collection, padded with zeros to a 4-byte
// boundary, the records pointing at the copies the layout makes of them.
// Chromium refuses a collection through @font-face (its sanitizer finds the
// tables the faces share misaligned), so the page gets the face alone.
struct FaceLayout {
    struct Table {
        std::size_t offset = 0;  // in the collection
        std::size_t length = 0;
        std::size_t padding = 0;
    };
    std::string head;
    std::vector<Table> tables;

    // The laid-out file's length.
    std::size_t size() const;
    // The longest stretch of the laid-out file from `offset` that lies in one
    // place (the head, a table of `collection`, a table's padding); empty at
    // or past the end.
    std::string_view stretchAt(std::string_view collection, std::size_t offset) const;
};
// nullopt when `collection` is no collection, has no face `index`, or names a
// table that lies past its end.
std::optional<FaceLayout> standaloneFaceLayout(std::string_view collection, std::uint32_t index);
// The same face's bytes, copied.
std::optional<std::string> standaloneFace(std::string_view collection, std::uint32_t index);

// The weight a font file gives its face (OS/2 usWeightClass: 400 regular, 700
// bold); nullopt for a file without that table or not a single-face font.
std::optional<int> faceWeight(std::string_view font);
// The weight face `index` of a collection gives itself; nullopt as above.
std::optional<int> faceWeight(std::string_view collection, std::uint32_t index);

}  // namespace frontend
