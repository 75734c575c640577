/*
 * Builds small font files and a two-face collection byte by byte, then checks how single faces are
 * copied out, laid out in place and asked for their weight. The helpers write big-endian headers
 * and table records, and Collection joins them into one sample that the tests share.
 * expectStandalone reads a copied face back field by field, while the layout test takes the copied
 * face as its reference and compares the joined stretches with it. Inputs that are cut short, or
 * are of the wrong kind, must give nullopt.
 */
#include "font_file.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace frontend {
namespace font_file_test {
namespace {

// Writes the lowest `size` bytes, highest first, and drops the rest: 700 in two bytes is 0x02
// 0xBC. `size` must be at most 4, since a shift by 32 or more is undefined.
std::string bigEndian(std::uint32_t value, int size) {
    std::string out;
    for (int i = size - 1; i >= 0; --i) out.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
    return out;
}

std::uint32_t readBigEndian(const std::string& bytes, std::size_t at, int size) {
    std::uint32_t value = 0;
    // The cast stops a byte such as 0xBC from being sign-extended where char is signed, which
    // would set all the higher bits. at() throws on a read past the end.
    for (int i = 0; i < size; ++i) value = (value << 8) | static_cast<unsigned char>(bytes.at(at + i));
    return value;
}

// The tag must be exactly four characters, because record() writes it unpadded and each record has
// to come to 16 bytes.
struct Table {
    std::string tag;
    std::string data;
};

// Twelve bytes: four of version, two of table count and six left zero, which expectStandalone does
// not check.
std::string fontHeader(std::size_t tables) {
    return bigEndian(0x00010000, 4) + bigEndian(static_cast<std::uint32_t>(tables), 2) + std::string(6, '\0');
}

// The offset counts from the start of the whole file, not of the face, and the length leaves out
// padding. The checksum is a marker, not a sum of the data, so a test can tell whether it was
// carried over.
std::string record(const Table& table, std::size_t offset, std::uint32_t checksum = 0x12345678) {
    return table.tag + bigEndian(checksum, 4) + bigEndian(static_cast<std::uint32_t>(offset), 4) +
           bigEndian(static_cast<std::uint32_t>(table.data.size()), 4);
}

// A collection of two faces that share their second table, the tables packed
// one after the other at odd offsets, as a collection may pack them.
struct Collection {
    Table first{"cmap", "abc"};
    Table shared{"glyf", "shared outline"};
    // The explicit length keeps the zero bytes, at which a plain literal would end. The weight,
    // 700, sits at bytes 4 and 5 of the table.
    Table second{"OS/2", std::string("\0\3\0\0", 4) + bigEndian(700, 2) + "rest"};
    std::string bytes;

    Collection() {
        // The header takes 20 bytes and each face 12 + 2 * 16 = 44, so the tables start at 20 + 88
        // = 108. They then lie at 108, 111 and 125, and the file ends at 135.
        const std::size_t header = 12 + 2 * 4;
        const std::size_t faceSize = 12 + 2 * 16;
        const std::size_t tables = header + 2 * faceSize;
        const std::size_t firstAt = tables;
        const std::size_t sharedAt = firstAt + first.data.size();
        const std::size_t secondAt = sharedAt + shared.data.size();
        bytes = std::string("ttcf") + bigEndian(0x00010000, 4) + bigEndian(2, 4) +
                bigEndian(static_cast<std::uint32_t>(header), 4) +
                bigEndian(static_cast<std::uint32_t>(header + faceSize), 4);
        bytes += fontHeader(2) + record(first, firstAt, 1) + record(shared, sharedAt, 2);
        bytes += fontHeader(2) + record(second, secondAt, 3) + record(shared, sharedAt, 2);
        // Must follow the order in which the offsets were added up, or the records point at the
        // wrong bytes.
        bytes += first.data + shared.data + second.data;
    }
};

// The face's tables as the standalone file holds them: each whole at a
// 4-byte boundary, its checksum kept, padded with zeros to the next table.
void expectStandalone(const std::string& font, const std::vector<Table>& tables,
                      const std::vector<std::uint32_t>& checksums) {
    // A failed ASSERT leaves only this helper, not the calling test; it stops here before the
    // reads below could run past the end.
    ASSERT_GE(font.size(), 12u);
    EXPECT_EQ(readBigEndian(font, 0, 4), 0x00010000u);
    ASSERT_EQ(readBigEndian(font, 4, 2), tables.size());
    for (std::size_t i = 0; i < tables.size(); ++i) {
        SCOPED_TRACE(tables[i].tag);
        const std::size_t at = 12 + 16 * i;
        EXPECT_EQ(font.substr(at, 4), tables[i].tag);
        EXPECT_EQ(readBigEndian(font, at + 4, 4), checksums[i]);
        const std::uint32_t offset = readBigEndian(font, at + 8, 4);
        const std::uint32_t length = readBigEndian(font, at + 12, 4);
        EXPECT_EQ(offset % 4, 0u);
        EXPECT_EQ(length, tables[i].data.size());
        EXPECT_EQ(font.substr(offset, length), tables[i].data);
    }
    EXPECT_EQ(font.size() % 4, 0u);
}

TEST(StandaloneFace, CopiesEachFaceOfACollectionWithItsTablesAligned) {
    const Collection collection;
    const auto first = standaloneFace(collection.bytes, 0);
    ASSERT_TRUE(first);
    expectStandalone(*first, {collection.first, collection.shared}, {1, 2});
    const auto second = standaloneFace(collection.bytes, 1);
    ASSERT_TRUE(second);
    expectStandalone(*second, {collection.second, collection.shared}, {3, 2});
    // The standalone face is a font of its own: its weight reads as any font's.
    EXPECT_EQ(faceWeight(*second), 700);
    // The first face has only cmap and glyf, so there is no OS/2 table to take a weight from.
    EXPECT_EQ(faceWeight(*first), std::nullopt);
}

TEST(StandaloneFace, RefusesWhatIsNoCollectionOrPointsPastItsEnd) {
    const Collection collection;
    struct Case {
        const char* what;
        std::string bytes;
        std::uint32_t index;
    };
    std::string tablePastEnd = collection.bytes;
    // Drops the last byte of the second face's own table, which ends at 135, so index 1 is the
    // face that must be refused.
    tablePastEnd.resize(tablePastEnd.size() - 1);
    // Keeps the tag, version, count and first face offset, then gives the second face an offset
    // far beyond the 20 bytes there are.
    std::string facePastEnd = collection.bytes.substr(0, 16) + bigEndian(0xFFFFFF00, 4);
    const std::vector<Case> cases = {
        {"a face the collection does not have", collection.bytes, 2},
        {"a single font", fontHeader(0), 0},
        {"nothing", "", 0},
        {"a collection cut inside its last table", tablePastEnd, 1},
        {"a face whose header lies past the end", facePastEnd, 1},
        {"a collection cut inside its header", collection.bytes.substr(0, 10), 0},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.what);
        EXPECT_EQ(standaloneFace(row.bytes, row.index), std::nullopt);
    }
}

TEST(FaceWeight, ReadsTheWeightOfASingleFontAndNothingElse) {
    const Collection collection;
    const Table regular{"OS/2", std::string("\0\3\0\0", 4) + bigEndian(400, 2)};
    // Five bytes, so the table ends after the first of the weight's two.
    const Table cut{"OS/2", std::string("\0\3\0\0\1", 5)};
    // With one record the table starts at 12 + 16 = 28.
    const auto font = [](const Table& table) { return fontHeader(1) + record(table, 28) + table.data; };
    EXPECT_EQ(faceWeight(font(regular)), 400);
    EXPECT_EQ(faceWeight(font(cut)), std::nullopt);
    EXPECT_EQ(faceWeight(font(collection.first)), std::nullopt);
    EXPECT_EQ(faceWeight(collection.bytes), std::nullopt);
    // The record still claims six bytes from 28 to 34, but the file now ends at 30.
    EXPECT_EQ(faceWeight(font(regular).substr(0, 30)), std::nullopt);
    // A face of a collection, read where it lies.
    EXPECT_EQ(faceWeight(collection.bytes, 1), 700);
    EXPECT_EQ(faceWeight(collection.bytes, 0), std::nullopt);
    EXPECT_EQ(faceWeight(collection.bytes, 2), std::nullopt);
    // An index asks for a face of a collection, so a single font gives nothing even for 0.
    EXPECT_EQ(faceWeight(font(regular), 0), std::nullopt);
}

// The laid-out face is the collection's own bytes between a new head and the
// padding: no table is copied, and its stretches add up to the copied face.
TEST(StandaloneFace, LaysAFaceOutOverTheCollectionWithoutCopyingItsTables) {
    const Collection collection;
    const std::string_view bytes = collection.bytes;
    for (const std::uint32_t index : {0u, 1u}) {
        SCOPED_TRACE(index);
        const auto layout = standaloneFaceLayout(bytes, index);
        ASSERT_TRUE(layout);
        const auto copied = standaloneFace(bytes, index);
        ASSERT_TRUE(copied);
        EXPECT_EQ(layout->size(), copied->size());
        std::string joined;
        // The offset moves on by the length of each stretch, so the check for an empty one also
        // keeps the loop from running forever.
        for (std::size_t offset = 0; offset < layout->size();) {
            const std::string_view stretch = layout->stretchAt(bytes, offset);
            ASSERT_FALSE(stretch.empty()) << offset;
            // Comparing addresses, not contents, shows whether a stretch is a view into the
            // collection or a copy of its bytes.
            const bool inCollection =
                stretch.data() >= bytes.data() && stretch.data() < bytes.data() + bytes.size();
            const bool inHead = stretch.data() >= layout->head.data() &&
                                stretch.data() < layout->head.data() + layout->head.size();
            // A table's bytes are the collection's; only the head and a
            // table's padding (at most three zeros) are not.
            const bool padding =
                stretch.size() <= 3 && stretch.find_first_not_of('\0') == std::string_view::npos;
            EXPECT_EQ(inHead, offset < layout->head.size()) << offset;
            if (!inHead) {
                EXPECT_TRUE(inCollection || padding) << offset;
            }
            // Padding must come from outside the collection: its tables are packed, so the bytes
            // after one table belong to the next.
            if (padding && !inHead) {
                EXPECT_FALSE(inCollection) << offset;
            }
            joined.append(stretch);
            offset += stretch.size();
        }
        EXPECT_EQ(joined, *copied);
        // Asking at the very end yields an empty stretch, which marks the end of the face.
        EXPECT_TRUE(layout->stretchAt(bytes, layout->size()).empty());
    }
}

}  // namespace
}  // namespace font_file_test
}  // namespace frontend
