#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace frontend {

// Pure readings of OpenType font files (TrueType outlines or CFF), as the
// page's browser takes them.

// One face of a font collection (a .ttc) as a font file of its own: its
// tables copied whole, each starting on a 4-byte boundary, their records
// pointing at the copies. Chromium refuses a collection through @font-face
// (its sanitizer finds the tables the faces share misaligned), so the page
// gets the face alone. nullopt when `collection` is no collection, has no
// face `index`, or names a table that lies past its end.
std::optional<std::string> standaloneFace(std::string_view collection, std::uint32_t index);

// The weight a font file gives its face (OS/2 usWeightClass: 400 regular, 700
// bold); nullopt for a file without that table or not a single-face font.
std::optional<int> faceWeight(std::string_view font);

}  // namespace frontend
