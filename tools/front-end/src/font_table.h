#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "kit/ui/font.h"
#include "served_face.h"

namespace frontend {

// The faces the client measures its texts in and the page draws them with:
// the fonts folder's fonts.json, the very table kit's FontBook measures
// with. Each face has a file in that folder (a face of a collection names its
// index in it); each font name has its faces in the order a character falls
// back through them, and whether it is bold. A name the table does not have
// is the system font of its weight, as kit measures it.
class FontTable {
  public:
    struct Face {
        std::string key;
        std::string file;
        std::optional<std::uint32_t> index;
    };
    struct Entry {
        std::string name;
        std::vector<std::string> faces;
        bool bold = false;
    };

    // The table from its JSON text; an empty table for text that is not one.
    static FontTable parse(std::string_view text);
    // The table of the fonts folder (folder()), read once for each folder.
    static const FontTable& shared();
    // Where the face files lie: $MW_FONTS_DIR, else the folder the build copied
    // them into.
    static std::filesystem::path folder();

    const std::vector<Face>& faces() const { return faces_; }
    const std::vector<Entry>& fonts() const { return fonts_; }
    // The face whose file is `file`, or nullptr: the front end serves only those.
    const Face* faceWithFile(std::string_view file) const;
    // What the page gets for a face: its file, or a collection's face alone
    // (see ServedFace); nullopt when the file cannot be read or holds no such face.
    static std::optional<ServedFace> servedFace(const Face& face, const std::filesystem::path& folder);
    // The page's style sheet of the table: an @font-face for each face, its
    // family the face's key, at the weight its file gives it (so a bold face
    // is not made bolder, and a bold font on a regular face is drawn bold by
    // the browser, as the phone does); and for each font a rule giving the
    // texts that name it (data-font) its faces and weight.
    std::string css(const std::filesystem::path& folder) const;

  private:
    std::vector<Face> faces_;
    std::vector<Entry> fonts_;
};

}  // namespace frontend
