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

}  // namespace

std::optional<std::string> standaloneFace(std::string_view collection, std::uint32_t index) {
    if (!collection.starts_with("ttcf")) return std::nullopt;
    const auto faces = bigEndian(collection, 8, 4);
    if (!faces || index >= *faces) return std::nullopt;
    const auto header = bigEndian(collection, 12 + 4 * static_cast<std::size_t>(index), 4);
    if (!header || *header > collection.size() || collection.size() - *header < kFontHeaderSize) {
        return std::nullopt;
    }
    const auto records = tableRecords(collection, *header);
    if (!records) return std::nullopt;

    // The header keeps its version and search fields: the table count is the same.
    std::string out(collection.substr(*header, kFontHeaderSize));
    std::string tables;
    const std::size_t start = kFontHeaderSize + records->size() * kTableRecordSize;
    for (const auto& record : *records) {
        out.append(record.tag);
        appendBigEndian(out, record.checksum, 4);
        appendBigEndian(out, static_cast<std::uint32_t>(start + tables.size()), 4);
        appendBigEndian(out, record.length, 4);
        tables.append(collection.substr(record.offset, record.length));
        // Zeros pad a table to its 4-byte boundary and leave its checksum as it was.
        tables.append((4 - tables.size() % 4) % 4, '\0');
    }
    return out + tables;
}

std::optional<int> faceWeight(std::string_view font) {
    if (font.starts_with("ttcf")) return std::nullopt;
    const auto records = tableRecords(font, 0);
    if (!records) return std::nullopt;
    for (const auto& record : *records) {
        if (record.tag != "OS/2") continue;
        if (record.length < 6) return std::nullopt;
        const auto weight = bigEndian(font, record.offset + 4, 2);
        return weight ? std::optional<int>(static_cast<int>(*weight)) : std::nullopt;
    }
    return std::nullopt;
}

}  // namespace frontend
