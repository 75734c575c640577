/*
 * Runs the UserSet table against a real database file in the sandbox's Documents folder. A table
 * object must be opened before use, and opening alone creates no table: createTable or
 * openCreatingTable does that. Rows belong to an owner key, stored as text and matched as text,
 * but handed back as a number. Two tests block the file's path to see how each call answers
 * without a database.
 */
#include "common/user_set.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "kit/foundation/sandbox.h"
#include "kit/testing/environment.h"

namespace mw {
namespace user_set_test {
namespace {

class UserSetTest : public kit::testing::TestCase {};

TEST_F(UserSetTest, CreatesTheTableOnceInTheDocumentsFolder) {
    UserSet table;
    EXPECT_EQ(table.path(), kit::Sandbox::current().documents() / "UserSetData.db");
    ASSERT_TRUE(table.open());
    EXPECT_FALSE(table.hasTable());
    EXPECT_TRUE(table.createTable());
    EXPECT_TRUE(table.hasTable());
    // False here means that nothing was created, not that the table is unusable.
    EXPECT_FALSE(table.createTable());  // already there

    // The shortcut editor opens the same file and finds the same table.
    kit::Database database(table.path());
    ASSERT_TRUE(database.open());
    auto columns = database.executeQuery("PRAGMA table_info(UserSet)");
    std::vector<std::pair<std::string, std::string>> found;
    while (columns.next()) {
        found.emplace_back(columns.stringForColumn("name").value_or(""),
                           columns.stringForColumn("type").value_or(""));
    }
    EXPECT_EQ(found, (std::vector<std::pair<std::string, std::string>>{
                         {"Id", "TEXT"}, {"Tag", "INTEGER"}, {"Checked", "INTEGER"}}));
}

TEST_F(UserSetTest, ReadsTheRowsOfOneOwnerInTableOrder) {
    UserSet table;
    ASSERT_TRUE(table.open());
    ASSERT_TRUE(table.createTable());
    ASSERT_TRUE(table.insert("123", 201, 1));
    ASSERT_TRUE(table.insert("456", 102, 0));
    ASSERT_TRUE(table.insert("123", 1, 0));
    // An owner key is a value, never part of the statement.
    ASSERT_TRUE(table.insert("1' OR '1'='1", 104, 1));

    // The row of 456 was inserted between these two, so this checks both the filter and that
    // insertion order is kept.
    const auto orders = table.ordersWithId("123");
    ASSERT_EQ(orders.size(), 2u);
    EXPECT_EQ(orders[0].Id, 123);
    EXPECT_EQ(orders[0].Tag, 201);
    EXPECT_EQ(orders[0].Checked, 1);
    EXPECT_EQ(orders[1].Tag, 1);
    EXPECT_EQ(orders[1].Checked, 0);
    // The table has no column for name, so it stays empty in what is read.
    EXPECT_EQ(orders[0].name, "");

    // Pasted into the statement, this key would make the condition true for all four rows; as a
    // bound value it matches its own one.
    EXPECT_EQ(table.ordersWithId("1' OR '1'='1").size(), 1u);
    EXPECT_TRUE(table.ordersWithId("789").empty());
}

TEST_F(UserSetTest, AFileThatCannotBeOpenedAnswersNothing) {
    const auto path = UserSet::defaultPath();
    // A folder with the file's name takes its place, so the database cannot be opened.
    std::filesystem::create_directories(path);
    UserSet table;
    EXPECT_FALSE(table.open());
    EXPECT_FALSE(table.hasTable());
    EXPECT_FALSE(table.createTable());
    EXPECT_FALSE(table.insert("123", 1, 1));
    EXPECT_TRUE(table.ordersWithId("123").empty());
}

TEST_F(UserSetTest, ShortcutsSurviveClosingAndReopeningTheFile) {
    {
        // The inner scope destroys this object, so the rows below must come from the file.
        UserSet table;
        ASSERT_TRUE(table.openCreatingTable());
        ASSERT_TRUE(table.insert("123", 201, 1));
        ASSERT_TRUE(table.insert("123", 104, 1));
    }
    // A second opening finds the table and its rows and creates nothing anew.
    UserSet table;
    ASSERT_TRUE(table.openCreatingTable());
    ASSERT_TRUE(table.insert("123", 1, 1));
    std::vector<std::int64_t> tags;
    for (const auto& order : table.ordersWithId("123")) {
        EXPECT_EQ(order.Id, 123);
        EXPECT_EQ(order.Checked, 1);
        tags.push_back(order.Tag);
    }
    // The two rows from before the reopening come first, then the new one.
    EXPECT_EQ(tags, (std::vector<std::int64_t>{201, 104, 1}));
}

TEST_F(UserSetTest, RemovingTakesEveryRowOfThatOwnerAndCodeAndNothingElse) {
    UserSet table;
    ASSERT_TRUE(table.openCreatingTable());
    // Owner 123 has code 101 twice, and two other owners share that code, so a removal matching
    // too little or too much shows in the counts.
    const std::vector<std::pair<std::string, std::int64_t>> rows = {
        {"123", 101}, {"123", 201}, {"456", 101}, {"123", 101}, {"1' OR '1'='1", 101}};
    for (const auto& [id, tag] : rows) ASSERT_TRUE(table.insert(id, tag, 1));

    ASSERT_TRUE(table.remove("123", 101));
    const auto left = table.ordersWithId("123");
    ASSERT_EQ(left.size(), 1u);
    EXPECT_EQ(left[0].Tag, 201);
    EXPECT_EQ(table.ordersWithId("456").size(), 1u);

    // A key holding quotes matches only itself.
    ASSERT_TRUE(table.remove("1' OR '1'='1", 201));
    // The row left for 123 has code 201, the code just asked for, so an OR taken from the key as
    // SQL could have removed it.
    EXPECT_EQ(table.ordersWithId("123").size(), 1u);
    EXPECT_EQ(table.ordersWithId("1' OR '1'='1").size(), 1u);
    ASSERT_TRUE(table.remove("1' OR '1'='1", 101));
    EXPECT_TRUE(table.ordersWithId("1' OR '1'='1").empty());
    EXPECT_EQ(table.ordersWithId("123").size(), 1u);
    EXPECT_EQ(table.ordersWithId("456").size(), 1u);

    // Nothing to remove is not a failure.
    EXPECT_TRUE(table.remove("789", 1));
}

TEST_F(UserSetTest, TheOwnerKeyReadsAsTheNumberItsTextStartsWith) {
    UserSet table;
    ASSERT_TRUE(table.openCreatingTable());
    // Leading digits and a sign are read and the rest is dropped, so 12abc gives 12; text that
    // starts with no number gives 0.
    const struct {
        std::string stored;
        std::int64_t read;
    } cases[] = {{"123", 123}, {"abc", 0}, {"", 0}, {"12abc", 12}, {"-7", -7}, {"O'Neil", 0}};
    for (const auto& row : cases) {
        SCOPED_TRACE(row.stored);
        ASSERT_TRUE(table.insert(row.stored, 5, 1));
        // The rows pile up in one table, and abc and O'Neil both read as 0. Each still finds
        // exactly one row, because the search compares the stored text and not the number.
        const auto orders = table.ordersWithId(row.stored);
        ASSERT_EQ(orders.size(), 1u);
        EXPECT_EQ(orders[0].Id, row.read);
        EXPECT_EQ(orders[0].Tag, 5);
    }
}

TEST_F(UserSetTest, AFileThatCannotBeOpenedGetsNoTable) {
    const auto path = UserSet::defaultPath();
    std::filesystem::create_directories(path);
    UserSet table;
    EXPECT_FALSE(table.openCreatingTable());
    EXPECT_FALSE(table.remove("123", 1));
    // The failed opening must neither replace the folder nor leave a file inside it.
    EXPECT_TRUE(std::filesystem::is_directory(path));
    EXPECT_TRUE(std::filesystem::is_empty(path));
}

}  // namespace
}  // namespace user_set_test
}  // namespace mw
