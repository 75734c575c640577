/*
 * Checks that a list of selections survives being archived and read back, and that damage costs as
 * little as possible. A bad field falls back to its default and a bad record still takes its place
 * in the list, while text that cannot be read as an archived list gives an empty one.
 */
#include "screen/screen_model.h"

#include <gtest/gtest.h>

#include "kit/foundation/archive.h"

namespace mw {
namespace screen_model_test {
namespace {

TEST(ScreenModelTest, ASelectionReadsBackAsItWasWritten) {
    ScreenModel named;
    named.Tag = 202;
    named.Checked = 1;
    named.name = "50%-80%";
    ScreenModel unnamed;
    unnamed.Tag = 303;
    unnamed.Checked = 1;

    const auto models = ScreenModel::unarchiveList(ScreenModel::archiveList({named, unnamed}));
    ASSERT_EQ(models.size(), 2u);
    EXPECT_EQ(models[0].Tag, 202);
    EXPECT_EQ(models[0].Checked, 1);
    EXPECT_EQ(models[0].name, "50%-80%");
    EXPECT_EQ(models[1].Tag, 303);
    EXPECT_EQ(models[1].Checked, 1);
    EXPECT_EQ(models[1].name, std::nullopt);
}

TEST(ScreenModelTest, KeyedFormNamesEachField) {
    ScreenModel model;
    model.Tag = 4;
    model.Checked = 1;
    const kit::Json archived = model.archive();
    // An unset name is written as null and not left out, which is why the size below is 3.
    EXPECT_TRUE(archived.at("ScreenName").is_null());
    EXPECT_EQ(archived.at("Tag"), 4);
    EXPECT_EQ(archived.at("checked"), 1);
    EXPECT_EQ(archived.size(), 3u);
}

TEST(ScreenModelTest, MissingOrDamagedPartsReadAsNothing) {
    // Keys missing, of the wrong kind, or a record that is no object at all.
    const kit::Json list = kit::Json::parse(R"([{"ScreenName": 5}, {"Tag": "101", "checked": null}, 7])");
    const auto models = ScreenModel::unarchiveList(kit::encodeArchive(list).value());
    ASSERT_EQ(models.size(), 3u);
    EXPECT_EQ(models[0].Tag, 0);
    EXPECT_EQ(models[0].Checked, 0);
    EXPECT_EQ(models[0].name, std::nullopt);
    // A number written as a string is converted, while the null beside it reads as 0.
    EXPECT_EQ(models[1].Tag, 101);
    EXPECT_EQ(models[1].Checked, 0);
    EXPECT_EQ(models[2].Tag, 0);

    for (const char* text : {"", "not an archive", R"({"Tag": 3})", "[1,"}) {
        EXPECT_TRUE(ScreenModel::unarchiveList(text).empty()) << text;
    }
}

}  // namespace
}  // namespace screen_model_test
}  // namespace mw
