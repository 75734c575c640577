#include "common/user_set.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "kit/foundation/sandbox.h"
#include "kit/testing/environment.h"

namespace mw {
namespace {

class UserSetTest : public kit::testing::TestCase {};

TEST_F(UserSetTest, CreatesTheTableOnceInTheDocumentsFolder) {
    UserSet table;
    EXPECT_EQ(table.path(), kit::Sandbox::current().documents() / "UserSetData.db");
    ASSERT_TRUE(table.open());
    EXPECT_FALSE(table.hasTable());
    EXPECT_TRUE(table.createTable());
    EXPECT_TRUE(table.hasTable());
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

    const auto orders = table.ordersWithId("123");
    ASSERT_EQ(orders.size(), 2u);
    EXPECT_EQ(orders[0].Id, 123);
    EXPECT_EQ(orders[0].Tag, 201);
    EXPECT_EQ(orders[0].Checked, 1);
    EXPECT_EQ(orders[1].Tag, 1);
    EXPECT_EQ(orders[1].Checked, 0);
    EXPECT_EQ(orders[0].name, "");

    EXPECT_EQ(table.ordersWithId("1' OR '1'='1").size(), 1u);
    EXPECT_TRUE(table.ordersWithId("789").empty());
}

TEST_F(UserSetTest, AFileThatCannotBeOpenedAnswersNothing) {
    const auto path = UserSet::defaultPath();
    std::filesystem::create_directories(path);
    UserSet table;
    EXPECT_FALSE(table.open());
    EXPECT_FALSE(table.hasTable());
    EXPECT_FALSE(table.createTable());
    EXPECT_FALSE(table.insert("123", 1, 1));
    EXPECT_TRUE(table.ordersWithId("123").empty());
}

}  // namespace
}  // namespace mw
