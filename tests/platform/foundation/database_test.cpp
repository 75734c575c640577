/*
 * Exercises the SQLite wrapper against real files in the sandbox: statements with bound values,
 * reading rows by column name, type conversion, and errors. A test writes through executeUpdate,
 * queries through executeQuery, and steps the ResultSet with next() before reading columns.
 * Failures come back as false or as a result without rows, with the reason kept on the Database in
 * hadError and lastErrorMessage. The main fixture opens a database with an empty table for each
 * test, while the last one covers paths that cannot be opened.
 */
#include "kit/foundation/database.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "kit/foundation/files.h"
#include "kit/foundation/sandbox.h"
#include "kit/testing/environment.h"

namespace kit {
namespace database_test {
namespace {

class DatabaseTest : public testing::TestCase {
  protected:
    void SetUp() override {
        // The file name is used again by the reopening test, so the two must stay the same.
        database = std::make_unique<Database>(Sandbox::current().documents() / "UserSetData.db");
        ASSERT_TRUE(database->open()) << database->lastErrorMessage();
        ASSERT_TRUE(database->executeUpdate("CREATE TABLE  UserSet (Id text, Tag integer, Checked integer)"))
            << database->lastErrorMessage();
    }

    // Held by pointer so that a test can destroy the database midway and go on with what it left
    // behind.
    std::unique_ptr<Database> database;
};

TEST_F(DatabaseTest, RowsGoInAndComeBackInOrder) {
    struct Row {
        std::string id;
        int tag;
        bool checked;
    };
    const Row rows[] = {{"123", 1, true}, {"123", 2, false}, {"abc", 7, true}};
    for (const auto& row : rows) {
        // The table has an integer column for the flag, so the boolean is bound as 1 or 0 and read
        // back through boolForColumn.
        ASSERT_TRUE(database->executeUpdate("INSERT INTO UserSet (Id, Tag, Checked) VALUES (?, ?, ?)",
                                            {row.id, row.tag, row.checked ? 1 : 0}))
            << database->lastErrorMessage();
    }
    ResultSet result = database->executeQuery("SELECT * FROM UserSet WHERE Id = ? ORDER BY Tag", {"123"});
    // executeQuery returns a result set either way, so success has to be asked of the database.
    EXPECT_FALSE(database->hadError());
    // A result starts before its first row, and nothing can be read until next() has returned
    // true.
    ASSERT_TRUE(result.next());
    EXPECT_EQ(result.stringForColumn("Id"), "123");
    EXPECT_EQ(result.intForColumn("Tag"), 1);
    EXPECT_TRUE(result.boolForColumn("Checked"));
    ASSERT_TRUE(result.next());
    EXPECT_EQ(result.intForColumn("Tag"), 2);
    EXPECT_FALSE(result.boolForColumn("Checked"));
    EXPECT_FALSE(result.next());
    // Asking again after the end stays false and does not start over.
    EXPECT_FALSE(result.next());
    // Past the end every column reads as nothing.
    EXPECT_EQ(result.stringForColumn("Id"), std::nullopt);

    ASSERT_TRUE(database->executeUpdate("UPDATE UserSet SET Checked = ? WHERE Tag = ?", {1, 2}));
    ASSERT_TRUE(database->executeUpdate("DELETE FROM UserSet WHERE Id = ?", {"abc"}));
    // The update turns the flag of tag 2 on and the delete removes abc, which leaves two rows with
    // the flag 1 each: a count of 2 and a sum of 2.
    ResultSet after = database->executeQuery("SELECT count(*) AS n, sum(Checked) AS s FROM UserSet");
    ASSERT_TRUE(after.next());
    EXPECT_EQ(after.intForColumn("n"), 2);
    EXPECT_EQ(after.intForColumn("s"), 2);
}

TEST_F(DatabaseTest, QuotesAndSemicolonsInValuesAreStoredAsPlainText) {
    // Pasted into the statement, the quote would close the literal and the DROP would run. Bound
    // to a placeholder, the same characters are only data.
    const std::string hostile = "x'); DROP TABLE UserSet; --";
    const std::string quoted = "it's \"quoted\"; still one value";
    ASSERT_TRUE(
        database->executeUpdate("INSERT INTO UserSet (Id, Tag, Checked) VALUES (?, ?, ?)", {hostile, 1, 0}))
        << database->lastErrorMessage();
    ASSERT_TRUE(
        database->executeUpdate("INSERT INTO UserSet (Id, Tag, Checked) VALUES (?, ?, ?)", {quoted, 2, 0}));

    EXPECT_TRUE(database->tableExists("UserSet"));
    ResultSet result = database->executeQuery("SELECT Id FROM UserSet WHERE Id = ?", {hostile});
    ASSERT_TRUE(result.next());
    EXPECT_EQ(result.stringForColumn("Id"), hostile);
    EXPECT_FALSE(result.next());
    ResultSet all = database->executeQuery("SELECT Id FROM UserSet ORDER BY Tag");
    // The count is available before the first next(), and asking for it does not move past any
    // row.
    EXPECT_EQ(all.rowCount(), 2u);
    ASSERT_TRUE(all.next());
    ASSERT_TRUE(all.next());
    EXPECT_EQ(all.stringForColumn("Id"), quoted);
}

TEST_F(DatabaseTest, ASecondStatementInOneCallIsRefusedAndNothingRuns) {
    EXPECT_FALSE(database->executeUpdate("INSERT INTO UserSet (Id) VALUES ('a'); DROP TABLE UserSet"));
    EXPECT_TRUE(database->hadError());
    EXPECT_TRUE(database->tableExists("UserSet"));
    // The INSERT before the semicolon is valid by itself, so a count of 0 shows that the text was
    // refused before its first half ran.
    ResultSet result = database->executeQuery("SELECT count(*) AS n FROM UserSet");
    ASSERT_TRUE(result.next());
    EXPECT_EQ(result.intForColumn("n"), 0);
    // A trailing semicolon, blanks or a comment are not a second statement.
    EXPECT_TRUE(database->executeUpdate("INSERT INTO UserSet (Id) VALUES (?);  -- the id\n", {"a"}))
        << database->lastErrorMessage();
}

TEST_F(DatabaseTest, PlaceholdersAndValuesMustMatchInNumber) {
    // SQLite treats an unbound placeholder as NULL, so without a count of its own the wrapper
    // would store a row with an empty Tag and report success.
    EXPECT_FALSE(database->executeUpdate("INSERT INTO UserSet (Id, Tag) VALUES (?, ?)", {"only one"}));
    EXPECT_NE(database->lastErrorMessage().find("2 placeholders but 1 values"), std::string::npos)
        << database->lastErrorMessage();
    // One value too many is refused as well, and the count below confirms that neither call left a
    // row.
    EXPECT_FALSE(database->executeUpdate("INSERT INTO UserSet (Id) VALUES (?)", {"a", 2}));
    ResultSet result = database->executeQuery("SELECT count(*) AS n FROM UserSet");
    ASSERT_TRUE(result.next());
    EXPECT_EQ(result.intForColumn("n"), 0);
}

TEST_F(DatabaseTest, ColumnNamesAreReadWithoutRegardToCase) {
    ASSERT_TRUE(
        database->executeUpdate("INSERT INTO UserSet (Id, Tag, Checked) VALUES (?, ?, ?)", {"123", 5, 1}));
    ResultSet result = database->executeQuery("SELECT Id, Tag, Checked FROM UserSet");
    ASSERT_TRUE(result.next());
    // The query names the column Tag, and each spelling must find that same column.
    for (const char* name : {"Tag", "tag", "TAG", "tAg"}) {
        EXPECT_EQ(result.intForColumn(name), 5) << name;
    }
    EXPECT_EQ(result.stringForColumn("ID"), "123");
    EXPECT_TRUE(result.boolForColumn("checked"));
    // A column the query did not answer reads as nothing.
    EXPECT_EQ(result.columnIndex("Missing"), -1);
    EXPECT_EQ(result.stringForColumn("Missing"), std::nullopt);
    // The number reads give 0 for a missing column, which looks like a stored 0; columnIndex
    // returning -1 tells them apart.
    EXPECT_EQ(result.intForColumn("Missing"), 0);

    EXPECT_TRUE(database->tableExists("userset"));
    EXPECT_TRUE(database->tableExists("USERSET"));
    // Only case is ignored: a longer name that begins with an existing table's name is not a
    // match.
    EXPECT_FALSE(database->tableExists("UserSets"));
}

TEST_F(DatabaseTest, NullIsStoredAndReadAsNothing) {
    // A null pointer and a default SqlValue are two ways to bind NULL, and the row uses both.
    ASSERT_TRUE(database->executeUpdate("INSERT INTO UserSet (Id, Tag, Checked) VALUES (?, ?, ?)",
                                        {nullptr, SqlValue(), 1}));
    // IS NULL is needed here, as a comparison with = is never true for NULL in SQL.
    ResultSet result = database->executeQuery("SELECT * FROM UserSet WHERE Id IS NULL");
    ASSERT_TRUE(result.next());
    EXPECT_TRUE(result.columnIsNull("Id"));
    EXPECT_TRUE(result.columnIsNull("Tag"));
    EXPECT_FALSE(result.columnIsNull("Checked"));
    EXPECT_EQ(result.stringForColumn("Id"), std::nullopt);
    // NULL reads as 0, 0.0 or false through the typed getters, so only columnIsNull tells it from
    // a real zero.
    EXPECT_EQ(result.intForColumn("Tag"), 0);
    EXPECT_EQ(result.doubleForColumn("Tag"), 0.0);
    EXPECT_FALSE(result.boolForColumn("Tag"));
    // An empty text is not nothing.
    ASSERT_TRUE(database->executeUpdate("UPDATE UserSet SET Id = ?", {""}));
    ResultSet empty = database->executeQuery("SELECT Id FROM UserSet");
    ASSERT_TRUE(empty.next());
    EXPECT_EQ(empty.stringForColumn("Id"), "");
}

TEST_F(DatabaseTest, ValuesConvertBetweenTextAndNumbersAsSQLiteDoes) {
    // The column has no declared type, so SQLite keeps each value in the type it was bound with.
    // An integer column would turn the text "3.25" into a number on the way in.
    ASSERT_TRUE(database->executeUpdate("CREATE TABLE Loose (v)"));
    struct Case {
        SqlValue stored;
        std::optional<std::string> text;
        std::int64_t integer;
        double real;
    };
    // Text converts by its leading number, so "17 apples" gives 17 and "none" gives 0. Reals are
    // cut toward zero, so -2.75 gives -2. The large integer is 2^53 + 1, which a double cannot
    // hold, so its real reading ends in 992 while the integer reading stays exact.
    const Case cases[] = {
        {SqlValue(42), "42", 42, 42.0},
        {SqlValue(12.5), "12.5", 12, 12.5},
        {SqlValue(0.1), "0.1", 0, 0.1},
        {SqlValue(-2.75), "-2.75", -2, -2.75},
        {SqlValue(std::int64_t{9007199254740993}), "9007199254740993", 9007199254740993, 9007199254740992.0},
        {SqlValue("17 apples"), "17 apples", 17, 17.0},
        {SqlValue("3.25"), "3.25", 3, 3.25},
        {SqlValue("none"), "none", 0, 0.0},
    };
    for (const auto& c : cases) {
        // The table is emptied each round so that the unfiltered SELECT finds just the value under
        // test.
        ASSERT_TRUE(database->executeUpdate("DELETE FROM Loose"));
        ASSERT_TRUE(database->executeUpdate("INSERT INTO Loose (v) VALUES (?)", {c.stored}));
        ResultSet result = database->executeQuery("SELECT v FROM Loose");
        ASSERT_TRUE(result.next());
        // valueForColumn returns the value in its stored type; the getters after it convert.
        EXPECT_EQ(result.valueForColumn("v"), c.stored) << *c.text;
        EXPECT_EQ(result.stringForColumn("v"), c.text);
        EXPECT_EQ(result.longForColumn("v"), c.integer) << *c.text;
        EXPECT_DOUBLE_EQ(result.doubleForColumn("v"), c.real) << *c.text;
    }
}

TEST_F(DatabaseTest, ABadStatementFailsWithAMessageAndTheNextCallSucceeds) {
    EXPECT_FALSE(database->executeUpdate("INSERT INTO NoSuchTable (a) VALUES (?)", {1}));
    EXPECT_NE(database->lastErrorMessage().find("no such table"), std::string::npos)
        << database->lastErrorMessage();
    // A failed query still hands back a usable result set, one whose next() is false at once.
    ResultSet failed = database->executeQuery("SELECT nonsense FROM UserSet");
    EXPECT_TRUE(database->hadError());
    EXPECT_FALSE(failed.next());

    EXPECT_TRUE(database->executeUpdate("INSERT INTO UserSet (Id) VALUES (?)", {"ok"}));
    // A successful call clears the earlier error, so the state describes the latest call and must
    // be read before the next one.
    EXPECT_FALSE(database->hadError());
    EXPECT_EQ(database->lastErrorMessage(), "");
}

TEST_F(DatabaseTest, RowsSurviveClosingAndReopening) {
    ASSERT_TRUE(
        database->executeUpdate("INSERT INTO UserSet (Id, Tag, Checked) VALUES (?, ?, ?)", {"123", 3, 1}));
    // This result is taken before the database is destroyed and read only afterwards, so it must
    // own its rows and not fetch them from the open file.
    ResultSet kept = database->executeQuery("SELECT Tag FROM UserSet");
    database.reset();  // closes the file
    // A result set read after its database went is still whole.
    ASSERT_TRUE(kept.next());
    EXPECT_EQ(kept.intForColumn("Tag"), 3);

    Database again(Sandbox::current().documents() / "UserSetData.db");
    ASSERT_TRUE(again.open());
    EXPECT_TRUE(again.tableExists("UserSet"));
    ResultSet result = again.executeQuery("SELECT Tag FROM UserSet");
    ASSERT_TRUE(result.next());
    EXPECT_EQ(result.intForColumn("Tag"), 3);
    // After an explicit close the object still exists, and its calls must fail with an error
    // instead of reaching a closed connection.
    again.close();
    EXPECT_FALSE(again.isOpen());
    EXPECT_FALSE(again.executeUpdate("DELETE FROM UserSet"));
    EXPECT_TRUE(again.hadError());
}

// Stands apart from DatabaseTest because that fixture's SetUp requires an open to succeed.
class DatabaseOpenFailureTest : public testing::TestCase {};

TEST_F(DatabaseOpenFailureTest, AnUnopenablePathIsReportedAndLaterCallsFailCleanly) {
    const auto documents = Sandbox::current().documents();
    // An ordinary file in the place of a folder makes the second path impossible to create.
    ASSERT_TRUE(files::writeFile(documents / "plain-file", "x"));
    const std::filesystem::path paths[] = {
        documents,                                  // a folder
        documents / "plain-file" / "inside.db",     // under a file: no folder can be made there
        documents / "missing" / "folder" / "x.db",  // a folder that does not exist
    };
    for (const auto& path : paths) {
        Database database(path);
        EXPECT_FALSE(database.open()) << path;
        EXPECT_FALSE(database.isOpen());
        EXPECT_TRUE(database.hadError());
        // The message must name the path, so that a failure report tells which file could not be
        // opened.
        EXPECT_NE(database.lastErrorMessage().find(path.string()), std::string::npos)
            << database.lastErrorMessage();

        // A call after the failed open replaces the message: it now says that the database is not
        // open, and the path's error can no longer be read.
        EXPECT_FALSE(database.executeUpdate("CREATE TABLE t (a)"));
        EXPECT_NE(database.lastErrorMessage().find("not open"), std::string::npos)
            << database.lastErrorMessage();
        ResultSet result = database.executeQuery("SELECT 1 AS one");
        EXPECT_FALSE(result.next());
        EXPECT_EQ(result.intForColumn("one"), 0);
        EXPECT_FALSE(database.tableExists("t"));
        // Closing is also called on a database that never opened, and must be harmless there.
        database.close();
    }
}

}  // namespace
}  // namespace database_test
}  // namespace kit
