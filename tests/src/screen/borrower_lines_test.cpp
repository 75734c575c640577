/*
 * Pins down how a borrower's JSON reply becomes display text. Small tables of inputs go through
 * three functions: one masks an identity number, one builds the personal lines, masking name and
 * number, and one turns a code into names from an id list. Missing and null values are expected to
 * give empty lines or no names.
 */
#include "screen/borrower_lines.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace mw {
namespace borrower_lines_test {
namespace {

using Json = kit::Json;
using Lines = std::vector<std::string>;

// Seven characters to fourteen are hidden; a short number never fails.
TEST(BorrowerLinesTest, TheIdentityNumberIsMaskedWhateverItsLength) {
    // Beyond six characters the mask is eight asterisks after the sixth, and whatever follows the
    // fourteenth is kept. So seven characters come out as fourteen, and masking a masked number
    // changes nothing. The last case shows that characters are counted, not bytes.
    const std::pair<const char*, const char*> cases[] = {
        {"330102199001012046", "330102********2046"},
        {"33010219900101204X", "330102********204X"},
        {"330102********2046", "330102********2046"},
        {"33010219900101", "330102********"},
        {"3301021", "330102********"},
        {"330102", "330102"},
        {"12", "12"},
        {"", ""},
        {"一二三四五六七八九十一二三四五六七八", "一二三四五六********五六七八"},
    };
    for (const auto& [number, shown] : cases) EXPECT_EQ(maskedIdNumber(number), shown) << number;
}

TEST(BorrowerLinesTest, ThePersonalLinesAreFourAndReadEachMembersType) {
    struct Case {
        Json reply;
        Lines lines;
    };
    // A string age gives an empty line while a numeric sex is printed: the members are not read
    // alike.
    const Case cases[] = {
        {{{"realName", "欧阳明"}, {"sex", "男"}, {"age", 41}, {"idNo", "110105199001010017"}},
         {"真实姓名: 欧***", "性别: 男", "年龄: 41", "身份证号: 110105********0017"}},
        {{{"realName", "A"}, {"sex", 1}, {"age", "41"}, {"idNo", 12}},
         {"真实姓名: A***", "性别: 1", "", "身份证号: 12"}},
        {{{"realName", ""}, {"sex", nullptr}, {"age", ""}, {"idNo", nullptr}}, {"", "", "", ""}},
        {Json::object(), {"", "", "", ""}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(borrowerPersonLines(kit::Value(c.reply)), c.lines) << c.reply.dump();
}

TEST(BorrowerLinesTest, LookupsMatchTheCodeAsAnInteger) {
    const Json list = {{{"id", 1}, {"name", "有车"}},
                       {{"id", "2"}, {"name", "无车"}},
                       {{"id", 2}, {"name", "无车(重复)"}},
                       {{"name", "无 id"}},
                       {{"id", nullptr}, {"name", "null id"}}};
    struct Case {
        Json code;
        Lines names;
    };
    // Code 0 finds nothing although one entry has a null id and another none, so neither counts as
    // 0.
    const Case cases[] = {
        {1, {"有车"}}, {"1", {"有车"}}, {2, {"无车", "无车(重复)"}}, {3, {}}, {0, {}}, {nullptr, {}},
        {"", {}},      {"x", {}},       {Json::array(), {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(namesWithId(kit::Value(list), kit::Value(c.code)), c.names) << c.code;
    EXPECT_TRUE(namesWithId(kit::Value(Json("list")), kit::Value(Json(1))).empty());
}

}  // namespace
}  // namespace borrower_lines_test
}  // namespace mw
