/*
 * Keeps the shortcut rows in a database file, with one SQL statement behind each query or change.
 * All of them share one database handle, so open or openCreatingTable has to succeed before the
 * others can work.
 */
#include "common/user_set.h"

#include "common/sandbox_file.h"

namespace mw {

std::filesystem::path UserSet::defaultPath() {
    return SandboxFile::GetDocumentPath() / kFileName;
}

bool UserSet::open() {
    return database_.open();
}

bool UserSet::openCreatingTable() {
    if (!open()) return false;
    // The table is created only when the lookup finds none, because the CREATE statement has no
    // "IF NOT EXISTS" and fails on a table that is there.
    return hasTable() || createTable();
}

bool UserSet::hasTable() {
    auto result = database_.executeQuery(
        "select count(*) as 'count' from sqlite_master where type ='table' and name = ?", {kTableName});
    // An aggregate query gives one row even without a match, so the number in it decides and not
    // the presence of a row.
    return result.next() && result.intForColumn("count") != 0;
}

bool UserSet::createTable() {
    // The spacing is the one the table has always been created with; the
    // shortcut editor reads the same file.
    return database_.executeUpdate("CREATE TABLE  UserSet (Id text, Tag integer, Checked integer)");
}

// The table has no unique key: inserting the same owner and tag twice leaves two rows, which
// count() counts twice and remove() deletes together.
bool UserSet::insert(const std::string& id, std::int64_t tag, std::int64_t checked) {
    return database_.executeUpdate("INSERT INTO UserSet (Id,Tag,Checked) VALUES (?,?,?)", {id, tag, checked});
}

bool UserSet::remove(const std::string& id, std::int64_t tag) {
    return database_.executeUpdate("DELETE FROM UserSet WHERE Id = ? AND Tag = ?", {id, tag});
}

std::int64_t UserSet::count() {
    auto result = database_.executeQuery("SELECT count(*) as 'count' FROM UserSet");
    std::int64_t count = 0;
    while (result.next()) count = result.longForColumn("count");
    return count;
}

std::vector<AccountCenterOrder> UserSet::ordersWithId(const std::string& id) {
    std::vector<AccountCenterOrder> orders;
    auto result = database_.executeQuery("SELECT * FROM UserSet WHERE Id = ?", {id});
    while (result.next()) {
        AccountCenterOrder order;
        order.Id = result.longForColumn("Id");
        order.Tag = result.longForColumn("Tag");
        order.Checked = result.longForColumn("checked");
        orders.push_back(std::move(order));
    }
    return orders;
}

}  // namespace mw
