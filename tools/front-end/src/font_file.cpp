#include "font_file.h"

#include <vector>

namespace frontend {

namespace {

constexpr std::size_t kFontHeaderSize = 12;
constexpr std::size_t kTableRecordSize = 16;

std::optional<std::uint32_t> bigEndian(std::string_view bytes, std::size_t at, std::size_t size) {
    if (at > bytes.size() || size > bytes.size() - at) return std::nullopt;
    std::uint32_t value = 0;
    for (std::size_t i = 0; i < size; ++i) value = (value << 8) | static_cast<unsigned char>(bytes[at + i]);
    return value;
}

void appendBigEndian(std::string& out, std::uint32_t value, std::size_t size) {
    for (std::size_t i = size; i-- > 0;) out.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
}

struct TableRecord {
    std::string_view tag;
    std::uint32_t checksum;
    std::uint32_t offset;
    std::uint32_t length;
};

// The table records of the font whose header starts at `at` (offsets are
// from the start of the file, for a face of a collection too); nullopt when
// a record or its table lies past the end.
std::optional<std::vector<TableRecord>> tableRecords(std::string_view bytes, std::size_t at) {
    const auto count = bigEndian(bytes, at + 4, 2);
    if (!count) return std::nullopt;
    std::vector<TableRecord> records;
    for (std::size_t i = 0; i < *count; ++i) {
        const std::size_t record = at + kFontHeaderSize + i * kTableRecordSize;
        const auto checksum = bigEndian(bytes, record + 4, 4);
        const auto offset = bigEndian(bytes, record + 8, 4);
        const auto length = bigEndian(bytes, record + 12, 4);
        if (!checksum || !offset || !length || *offset > bytes.size() || *length > bytes.size() - *offset) {
            return std::nullopt;
        }
        records.push_back({bytes.substr(record, 4), *checksum, *offset, *length});
    }
    return records;
}

// Where face `index` of a collection has its header; nullopt when there is
// no such face or its header lies past the end.
std::optional<std::size_t> faceHeader(std::string_view collection, std::uint32_t index) {
    if (!collection.starts_with("ttcf")) return std::nullopt;
    const auto faces = bigEndian(collection, 8, 4);
    if (!faces || index >= *faces) return std::nullopt;
    const auto header = bigEndian(collection, 12 + 4 * static_cast<std::size_t>(index), 4);
    if (!header || *header > collection.size() || collection.size() - *header < kFontHeaderSize) {
        return std::nullopt;
    }
    return *header;
}

// The OS/2 weight of the font whose header starts at `at`.
std::optional<int> weightAt(std::string_view bytes, std::size_t at) {
    const auto records = tableRecords(bytes, at);
    if (!records) return std::nullopt;
    for (const auto& record : *records) {
        if (record.tag != "OS/2") continue;
        if (record.length < 6) return std::nullopt;
        const auto weight = bigEndian(bytes, record.offset + 4, 2);
        return weight ? std::optional<int>(static_cast<int>(*weight)) : std::nullopt;
    }
    return std::nullopt;
}

}  // namespace

std::size_t FaceLayout::size() const {
    std::size_t total = head.size();
    for (const auto& table : tables) total += table.length + table.padding;
    return total;
}

std::string_view FaceLayout::stretchAt(std::string_view collection, std::size_t offset) const {
    static constexpr char kZeros[4] = {};
    if (offset < head.size()) return std::string_view(head).substr(offset);
    offset -= head.size();
    for (const auto& table : tables) {
        if (offset < table.length) return collection.substr(table.offset + offset, table.length - offset);
        offset -= table.length;
        if (offset < table.padding) return std::string_view(kZeros, table.padding - offset);
        offset -= table.padding;
    }
    return {};
}

std::optional<FaceLayout> standaloneFaceLayout(std::string_view collection, std::uint32_t index) {
    const auto header = faceHeader(collection, index);
    if (!header) return std::nullopt;
    const auto records = tableRecords(collection, *header);
    if (!records) return std::nullopt;

    // The header keeps its version and search fields: the table count is the same.
    FaceLayout layout;
    layout.head = collection.substr(*header, kFontHeaderSize);
    std::size_t at = kFontHeaderSize + records->size() * kTableRecordSize;
    for (const auto& record : *records) {
        layout.head.append(record.tag);
        appendBigEndian(layout.head, record.checksum, 4);
        appendBigEndian(layout.head, static_cast<std::uint32_t>(at), 4);
        appendBigEndian(layout.head, record.length, 4);
        // Zeros pad a table to its 4-byte boundary and leave its checksum as it was.
        const std::size_t padding = (4 - record.length % 4) % 4;
        layout.tables.push_back({record.offset, record.length, padding});
        at += record.length + padding;
    }
    return layout;
}

std::optional<std::string> standaloneFace(std::string_view collection, std::uint32_t index) {
    const auto layout = standaloneFaceLayout(collection, index);
    if (!layout) return std::nullopt;
    std::string out;
    out.reserve(layout->size());
    for (std::string_view stretch; !(stretch = layout->stretchAt(collection, out.size())).empty();) {
        out.append(stretch);
    }
    return out;
}

std::optional<int> faceWeight(std::string_view font) {
    if (font.starts_with("ttcf")) return std::nullopt;
    return weightAt(font, 0);
}

std::optional<int> faceWeight(std::string_view collection, std::uint32_t index) {
    const auto header = faceHeader(collection, index);
    return header ? weightAt(collection, *header) : std::nullopt;
}

}  // namespace frontend
