#include "font_table.h"

#include <algorithm>
#include <cstdlib>
#include <map>
#include <mutex>

#include "font_file.h"
#include "kit/foundation/files.h"
#include "kit/foundation/json.h"
#include "kit/ui/font_book.h"

namespace frontend {

namespace {

constexpr int kRegularWeight = 400;
constexpr int kBoldWeight = 700;

// A CSS string: the table's names hold no quotes or backslashes, but a
// table is data, not code.
std::string cssString(std::string_view text) {
    std::string out = "\"";
    for (const char c : text) {
        if (c == '"' || c == '\\') out += '\\';
        out += c;
    }
    return out + "\"";
}

}  // namespace

FontTable FontTable::parse(std::string_view text) {
    FontTable table;
    const kit::Json json = kit::parseJson(text);
    if (json.is_discarded() || !json.is_object()) return table;
    const auto faces = json.find("faces");
    if (faces != json.end() && faces->is_object()) {
        for (const auto& [key, face] : faces->items()) {
            if (!face.is_object() || !face.contains("file") || !face["file"].is_string()) continue;
            Face entry{key, face["file"].get<std::string>(), std::nullopt};
            if (face.contains("index") && face["index"].is_number_unsigned()) {
                entry.index = face["index"].get<std::uint32_t>();
            }
            table.faces_.push_back(std::move(entry));
        }
    }
    const auto fonts = json.find("fonts");
    if (fonts != json.end() && fonts->is_object()) {
        for (const auto& [name, font] : fonts->items()) {
            // A font is its faces and whether it is bold, or its faces alone,
            // bold when kit takes its name for bold.
            const kit::Json* faceList = font.is_array() ? &font : nullptr;
            if (font.is_object() && font.contains("faces")) faceList = &font["faces"];
            if (!faceList || !faceList->is_array()) continue;
            Entry entry{
                name, {}, font.is_object() ? font.value("bold", false) : kit::Font::named(name, 0).isBold()};
            for (const auto& face : *faceList) {
                if (face.is_string()) entry.faces.push_back(face.get<std::string>());
            }
            table.fonts_.push_back(std::move(entry));
        }
    }
    return table;
}

const FontTable& FontTable::shared() {
    // The file kit reads, not the bundle's copy of it: a fonts folder of
    // another table would have the page draw in faces kit never measured.
    // By folder, which a test may point elsewhere for a while; the tables
    // stay where they are, for the references handed out.
    static std::mutex mutex;
    static std::map<std::filesystem::path, FontTable> tables;
    const std::lock_guard lock(mutex);
    const auto file = folder() / "fonts.json";
    const auto [found, added] = tables.try_emplace(file);
    if (added) found->second = parse(kit::files::readFile(file).value_or(""));
    return found->second;
}

std::filesystem::path FontTable::folder() {
    return kit::FontBook::fontsDirectory();
}

const FontTable::Face* FontTable::faceWithFile(std::string_view file) const {
    const auto found =
        std::find_if(faces_.begin(), faces_.end(), [file](const Face& face) { return face.file == file; });
    return found == faces_.end() ? nullptr : &*found;
}

std::optional<ServedFace> FontTable::servedFace(const Face& face, const std::filesystem::path& folder) {
    auto file = MappedFile::open(folder / face.file);
    if (!file) return std::nullopt;
    // A single font is the only face of its file.
    if (!face.index || !file->bytes().starts_with("ttcf")) {
        if (face.index.value_or(0) != 0) return std::nullopt;
        return ServedFace(std::move(file), std::nullopt);
    }
    auto layout = standaloneFaceLayout(file->bytes(), *face.index);
    if (!layout) return std::nullopt;
    return ServedFace(std::move(file), std::move(layout));
}

std::string FontTable::css(const std::filesystem::path& folder) const {
    std::string out = "/* Made by the front end from the client's font table. */\n";
    for (const auto& face : faces_) {
        const auto served = servedFace(face, folder);
        std::optional<int> given;
        if (served && served->file().starts_with("ttcf")) {
            given = faceWeight(served->file(), face.index.value_or(0));
        } else if (served) {
            given = faceWeight(served->file());
        }
        const int weight = given.value_or(kRegularWeight);
        out += "@font-face { font-family: " + cssString(face.key) + "; src: url(" +
               cssString("/fonts/" + face.file) + "); font-weight: " + std::to_string(weight) +
               "; font-display: block; }\n";
    }
    for (const auto& font : fonts_) {
        std::string families;
        for (const auto& face : font.faces) families += (families.empty() ? "" : ", ") + cssString(face);
        out += "[data-font=" + cssString(font.name) + "] { font-family: " + families +
               "; font-weight: " + std::to_string(font.bold ? kBoldWeight : kRegularWeight) + "; }\n";
    }
    return out;
}

}  // namespace frontend
