/*
 * Checks that the archive format gives back the same JSON value it was given, down to number kind
 * and key order, and that malformed text or excessive nesting is refused with an empty result
 * instead of a crash. A value goes through encodeArchive to text and through decodeArchive back,
 * and sameExactly compares the two ends. The parameterised suite covers single values, the plain
 * tests cover replies, bad input, depth and width, and the last fixture takes the same path
 * through a file in the sandbox.
 */
#include "kit/foundation/archive.h"

#include <cmath>
#include <limits>

#include "kit/foundation/files.h"
#include "kit/foundation/sandbox.h"
#include "kit/testing/environment.h"
#include "kit/testing/thread_clock.h"

namespace archive_test {
namespace {

using kit::Json;

// Equality that also demands the same kind at every level (nlohmann's own ==
// takes 5 and 5u and 5.0 as equal) and the same key order.
::testing::AssertionResult sameExactly(const Json& a, const Json& b, const std::string& where = "root") {
    // The kind is compared first, so 5 against 5u fails here although == would accept it. Every
    // branch below relies on this: it looks at the kind of a alone and reads b the same way.
    if (a.type() != b.type()) {
        return ::testing::AssertionFailure()
               << where << ": kind " << a.type_name() << " vs " << b.type_name();
    }
    if (a.is_object()) {
        if (a.size() != b.size()) return ::testing::AssertionFailure() << where << ": sizes differ";
        // Both iterators move in step, which is safe for ib only because the sizes were found
        // equal above. Comparing by position instead of looking keys up is what makes a changed
        // key order fail.
        auto ia = a.begin();
        auto ib = b.begin();
        for (; ia != a.end(); ++ia, ++ib) {
            if (ia.key() != ib.key()) return ::testing::AssertionFailure() << where << ": key order differs";
            if (auto r = sameExactly(*ia, *ib, where + "." + ia.key()); !r) return r;
        }
        return ::testing::AssertionSuccess();
    }
    if (a.is_array()) {
        if (a.size() != b.size()) return ::testing::AssertionFailure() << where << ": sizes differ";
        for (std::size_t i = 0; i < a.size(); ++i) {
            // The path grows with each level, so a mismatch deep inside is reported as, for
            // example, root.list[0].amount.
            if (auto r = sameExactly(a[i], b[i], where + "[" + std::to_string(i) + "]"); !r) return r;
        }
        return ::testing::AssertionSuccess();
    }
    if (a.is_number_float()) {
        const double x = a.get<double>();
        const double y = b.get<double>();
        // NaN is unequal even to itself, so two NaNs are accepted explicitly. The sign bit is
        // compared because 0.0 == -0.0 holds, and a lost minus sign would otherwise pass.
        const bool same = (std::isnan(x) && std::isnan(y)) || (x == y && std::signbit(x) == std::signbit(y));
        return same ? ::testing::AssertionSuccess()
                    : ::testing::AssertionFailure() << where << ": " << a.dump() << " vs " << b.dump();
    }
    // What is left is null, booleans, texts, binary values and integers. With the kinds already
    // equal, plain == is exact for them.
    return a == b ? ::testing::AssertionSuccess()
                  : ::testing::AssertionFailure() << where << ": " << a.dump() << " vs " << b.dump();
}

// The name becomes the test's suffix through the lambda at the end of the suite, so it must be
// unique and made of characters GoogleTest allows in a test name.
struct Case {
    const char* name;
    Json value;
};

class ArchiveRoundTrip : public ::testing::TestWithParam<Case> {};

TEST_P(ArchiveRoundTrip, ReadsBackExactlyWhatWasWritten) {
    const Json& value = GetParam().value;
    const auto text = kit::encodeArchive(value);
    ASSERT_TRUE(text.has_value());
    const auto back = kit::decodeArchive(*text);
    ASSERT_TRUE(back.has_value()) << *text;
    EXPECT_TRUE(sameExactly(value, *back)) << *text;
}

// The keys are deliberately out of alphabetical order: an archive that sorted them would return a,
// m, z, and sameExactly would report the key order.
Json orderedObject() {
    Json object = Json::object();
    object["z"] = 1u;
    object["a"] = "second";
    object["m"] = Json::array();
    return object;
}

// The cases sit at the edges of each kind: the integer limits, the smallest and largest finite
// doubles, and values plain JSON has no way to write, such as NaN, infinities, binary and text
// that is not UTF-8. The embedded NUL is built with an explicit length of 3, since the constructor
// would otherwise stop after "a". The dollar keys look like the archive's own tags and must come
// back as ordinary members.
INSTANTIATE_TEST_SUITE_P(
    EveryKind, ArchiveRoundTrip,
    ::testing::Values(
        Case{"null", Json()}, Case{"true", Json(true)}, Case{"false", Json(false)},
        Case{"signedZero", Json(std::int64_t{0})}, Case{"signedPositive", Json(std::int64_t{42})},
        Case{"signedNegative", Json(std::int64_t{-7})},
        Case{"signedMin", Json(std::numeric_limits<std::int64_t>::min())},
        Case{"signedMax", Json(std::numeric_limits<std::int64_t>::max())},
        Case{"unsignedMax", Json(std::numeric_limits<std::uint64_t>::max())},
        Case{"unsignedZero", Json(std::uint64_t{0})}, Case{"floatWhole", Json(5.0)},
        Case{"floatTenth", Json(0.1)}, Case{"floatNegativeZero", Json(-0.0)}, Case{"floatTiny", Json(5e-324)},
        Case{"floatHuge", Json(1.7976931348623157e308)},
        Case{"floatNaN", Json(std::numeric_limits<double>::quiet_NaN())},
        Case{"floatInfinity", Json(std::numeric_limits<double>::infinity())},
        Case{"floatMinusInfinity", Json(-std::numeric_limits<double>::infinity())},
        Case{"emptyText", Json("")}, Case{"unicode", Json("借款 ¥12.50 — 😀 \u00e9\t\"q\"\\")},
        Case{"embeddedNul", Json(std::string("a\0b", 3))},
        Case{"notUtf8", Json(std::string("\xff\xfe\xc0\x80"))}, Case{"emptyArray", Json::array()},
        Case{"emptyObject", Json::object()}, Case{"keyOrder", orderedObject()},
        Case{"dollarKeys", Json{{"$int", 1}, {"$$x", "y"}, {"$", Json()}, {"plain", "$float"}}},
        Case{"binary", Json::binary({0, 1, 255})}, Case{"binarySubtype", Json::binary({9}, 4)},
        Case{"nested", Json::parse(R"({"error":-1,"msg":"成功","list":[{"id":1,"amount":12.5,"rate":null,)"
                                   R"("tags":["a",{"deep":[[],{}]}]}],"total":3000000000,"ok":true})")}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Archive, ARepliesKindsSurviveAsParsed) {
    // A parsed reply: non-negative integers are unsigned, negative ones signed.
    const Json reply = kit::parseJson(R"({"error":-1,"page":2,"amount":100.0,"name":"x"})");
    const auto back = kit::decodeArchive(*kit::encodeArchive(reply));
    ASSERT_TRUE(back);
    EXPECT_TRUE(sameExactly(reply, *back));
    EXPECT_TRUE((*back)["page"].is_number_unsigned());
    // is_number_integer holds for unsigned values too, so it is sameExactly above that pins -1 to
    // the signed kind.
    EXPECT_TRUE((*back)["error"].is_number_integer());
    EXPECT_TRUE((*back)["amount"].is_number_float());
}

TEST(Archive, RefusesWhatIsNotAnArchive) {
    // In order: no text, cut-off text, a root that is not an object, a missing marker, a marker of
    // 2 instead of 1, three tags whose content does not fit them, and an unknown dollar key beside
    // a plain one.
    for (const char* text : {"", "{", "[]", "{\"root\":1}", "{\"kit.archive\":2,\"root\":1}",
                             "{\"kit.archive\":1,\"root\":{\"$int\":\"x\"}}",
                             "{\"kit.archive\":1,\"root\":{\"$float\":\"huge\"}}",
                             "{\"kit.archive\":1,\"root\":{\"$bytes\":\"zz\"}}",
                             "{\"kit.archive\":1,\"root\":{\"a\":1,\"$unknown\":2}}"}) {
        EXPECT_FALSE(kit::decodeArchive(text).has_value()) << text;
    }
}

TEST(Archive, RefusesNestingBeyondTheLimitInsteadOfOverflowing) {
    Json deep = Json::array();
    // Starting from one empty array, the loop leaves kMaxArchiveDepth + 11 arrays inside each
    // other.
    for (int i = 0; i < kit::kMaxArchiveDepth + 10; ++i) deep = Json::array({std::move(deep)});
    EXPECT_FALSE(kit::encodeArchive(deep).has_value());

    // This text is put together by hand because encodeArchive refuses to write such a value, and
    // the reader has to hold the limit on its own.
    std::string text = "{\"kit.archive\":1,\"root\":";
    text += std::string(100000, '[') + std::string(100000, ']') + "}";
    EXPECT_FALSE(kit::decodeArchive(text).has_value());
}

TEST(Archive, TheDeepestValuesItWritesReadBack) {
    // A tagged number as deep as may be written, and empty arrays one deeper.
    Json tagged = 5;
    // With a limit of 2 the loop would give [[5]] and [[[]]]: the number sits inside exactly the
    // permitted count of arrays, while the empty array is itself one level more.
    Json empty = Json::array();
    for (int i = 0; i < kit::kMaxArchiveDepth; ++i) {
        tagged = Json::array({std::move(tagged)});
        empty = Json::array({std::move(empty)});
    }
    for (const Json* value : {&tagged, &empty}) {
        const auto text = kit::encodeArchive(*value);
        ASSERT_TRUE(text.has_value());
        const auto back = kit::decodeArchive(*text);
        ASSERT_TRUE(back.has_value());
        // Plain == ignores the integer kind, so this checks the nesting and the value only.
        EXPECT_EQ(*back, *value);
    }
}

// Written and read back member by member with a search for each key, objects
// of 10,000 members took a quarter of a second each.
TEST(Archive, WideObjectsAreWrittenAndReadBackExactly) {
    // The members are added to the underlying container directly, because inserting by key would
    // search all earlier members each time. That container does not check for duplicates, so the
    // index in each key is what keeps them distinct.
    Json widest = Json::object();
    auto& members = widest.get_ref<Json::object_t&>();
    // For example, 0 gives "$k0" with an unsigned 0, 1 gives "k1" with -1, and 3 gives "$k3" with
    // -1, so escaped keys meet both integer kinds.
    for (std::size_t i = 0; i < kit::kMaxJsonObjectMembers; ++i) {
        // Appended, as the keys are distinct. Keys that need the archive's
        // escape, among plain ones.
        members.emplace_back((i % 3 == 0 ? "$k" : "k") + std::to_string(i), i % 2 == 0 ? Json(i) : Json(-1));
    }
    // Six of them held a turn for more than a second (how the time grows is
    // bench/json_describe.cpp's BM_ArchiveWideObject); the sanitizer build,
    // ten times slower, takes one.
    const Json value(Json::array_t(kit::testing::kInstrumented ? 1 : 6, widest));

    const auto text = kit::encodeArchive(value);
    ASSERT_TRUE(text.has_value());
    const auto back = kit::decodeArchive(*text);
    ASSERT_TRUE(back.has_value());
    // sameExactly walks the members in step without looking up keys, so the comparison stays
    // linear even at this width.
    EXPECT_TRUE(sameExactly(*back, value));
}

class ArchiveFileTest : public kit::testing::TestCase {};

TEST_F(ArchiveFileTest, WritesReplacesAndReadsAFile) {
    // The test never creates the folder "dir", so the first write must manage without an existing
    // parent. Reading before it shows that a missing file gives an empty result.
    const auto path = kit::Sandbox::current().caches() / "dir" / "list";
    EXPECT_FALSE(kit::readArchive(path).has_value());

    ASSERT_TRUE(kit::writeArchive(Json{{"page", 1}}, path));
    // The second write goes to the same path and must replace the first: page 2 alone is read
    // back.
    ASSERT_TRUE(kit::writeArchive(Json{{"page", 2}}, path));
    const auto back = kit::readArchive(path);
    ASSERT_TRUE(back);
    EXPECT_TRUE(sameExactly(*back, Json{{"page", 2}}));

    // A file that exists but holds no archive reads just like a missing one.
    ASSERT_TRUE(kit::files::writeFile(path, "garbage"));
    EXPECT_FALSE(kit::readArchive(path).has_value());
}

}  // namespace
}  // namespace archive_test
