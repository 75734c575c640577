/*
 * Runs single SQL statements on one SQLite connection, which open() must have made first. Updates
 * and queries both go through prepare(), which compiles the text, checks it and binds the values,
 * and then step the statement to its end. A query copies its rows into memory, so its ResultSet
 * needs neither the statement nor the connection afterwards. Failures leave their reason in
 * lastErrorMessage_, which the next prepare() clears.
 */
#include "kit/foundation/database.h"

#include <sqlite3.h>

#include <memory>

#include "kit/foundation/blocking_call.h"

namespace kit {

namespace {
struct StatementDeleter {
    void operator()(sqlite3_stmt* statement) const { sqlite3_finalize(statement); }
};
using Statement = std::unique_ptr<sqlite3_stmt, StatementDeleter>;

SqlValue columnValue(sqlite3_stmt* statement, int column) {
    switch (sqlite3_column_type(statement, column)) {
        case SQLITE_NULL:
            return {};
        case SQLITE_INTEGER:
            return SqlValue(static_cast<std::int64_t>(sqlite3_column_int64(statement, column)));
        case SQLITE_FLOAT:
            return SqlValue(sqlite3_column_double(statement, column));
        default: {
            // Text, and a blob read as the bytes it holds.
            const auto* bytes = static_cast<const char*>(sqlite3_column_blob(statement, column));
            // Asked after the blob call, so that it gives the size of the bytes just fetched. An
            // empty blob comes as a null pointer, which the next line turns into an empty text.
            const int size = sqlite3_column_bytes(statement, column);
            return SqlValue(bytes != nullptr ? std::string(bytes, static_cast<std::size_t>(size)) : "");
        }
    }
}

int bind(sqlite3_stmt* statement, int index, const SqlValue& value) {
    switch (value.type()) {
        case SqlValue::Type::Null:
            return sqlite3_bind_null(statement, index);
        case SqlValue::Type::Integer:
            return sqlite3_bind_int64(statement, index, value.integer());
        case SqlValue::Type::Real:
            return sqlite3_bind_double(statement, index, value.real());
        case SqlValue::Type::Text:
            // SQLITE_TRANSIENT makes SQLite take its own copy, so the text need not outlive this
            // call, and the explicit size keeps any zero bytes inside it.
            return sqlite3_bind_text64(statement, index, value.text().data(), value.text().size(),
                                       SQLITE_TRANSIENT, SQLITE_UTF8);
    }
    return SQLITE_MISUSE;
}
}  // namespace

Database::Database(std::filesystem::path path) : path_(std::move(path)) {}

Database::~Database() {
    close();
}

bool Database::open(const CallSite& caller) {
    const BlockingCall blocking(BlockingCall::Kind::FileAccess, "a database opened", caller);
    if (db_ != nullptr) return true;
    lastErrorMessage_.clear();
    sqlite3* handle = nullptr;
    const int result =
        sqlite3_open_v2(path_.c_str(), &handle, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (result != SQLITE_OK) {
        // SQLite usually hands back a handle even when opening fails: the reason is copied out of
        // it before it is closed. Without a handle only the result code can be put into words.
        const std::string reason = handle != nullptr ? sqlite3_errmsg(handle) : sqlite3_errstr(result);
        sqlite3_close(handle);
        return fail("cannot open " + path_.string() + ": " + reason);
    }
    db_ = handle;
    return true;
}

void Database::close() {
    if (db_ == nullptr) return;
    sqlite3_close_v2(db_);
    db_ = nullptr;
}

bool Database::fail(const std::string& message) {
    // The message is never left empty, so an empty lastErrorMessage_ can stand for no error. The
    // constant false lets a caller fail and return in one line.
    lastErrorMessage_ = message.empty() ? "unknown error" : message;
    return false;
}

bool Database::failFromDatabase() {
    // SQLite keeps only the message of the latest call on the connection, so this must run before
    // another call replaces it.
    return fail(sqlite3_errmsg(db_));
}

sqlite3_stmt* Database::prepare(const std::string& sql, const std::vector<SqlValue>& arguments) {
    lastErrorMessage_.clear();
    if (db_ == nullptr) {
        fail("the database " + path_.string() + " is not open");
        return nullptr;
    }
    sqlite3_stmt* raw = nullptr;
    const char* tail = nullptr;
    if (sqlite3_prepare_v2(db_, sql.c_str(), static_cast<int>(sql.size()), &raw, &tail) != SQLITE_OK) {
        failFromDatabase();
        return nullptr;
    }
    Statement statement(raw);
    if (!statement) {
        fail("no statement in: " + sql);
        return nullptr;
    }
    // Whatever follows the first statement may only be white space or
    // comments: a second statement would otherwise be silently dropped.
    if (tail != nullptr && *tail != '\0') {
        sqlite3_stmt* rest = nullptr;
        // The tail is compiled but never run. After "SELECT 1; -- note" it gives no statement and
        // passes; after "SELECT 1; SELECT 2" it gives one and is refused. A tail that does not
        // compile is refused too, such as an insert into a table the first statement has yet to
        // create.
        const int result = sqlite3_prepare_v2(db_, tail, -1, &rest, nullptr);
        const bool more = rest != nullptr;
        sqlite3_finalize(rest);
        if (result != SQLITE_OK || more) {
            fail("one statement per call: " + sql);
            return nullptr;
        }
    }
    // This is the highest placeholder number, not how often placeholders occur: "?1 + ?1" takes
    // one value. SQLite would read an unbound placeholder as NULL, so a mismatch is refused here.
    const int placeholders = sqlite3_bind_parameter_count(statement.get());
    if (placeholders != static_cast<int>(arguments.size())) {
        fail(std::to_string(placeholders) + " placeholders but " + std::to_string(arguments.size()) +
             " values: " + sql);
        return nullptr;
    }
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        // SQLite numbers placeholders from 1, the vector from 0.
        if (bind(statement.get(), static_cast<int>(i) + 1, arguments[i]) != SQLITE_OK) {
            failFromDatabase();
            return nullptr;
        }
    }
    // Ownership passes to the caller, which must finalize the statement; on the earlier returns
    // the wrapper has done so.
    return statement.release();
}

bool Database::executeUpdate(const std::string& sql, const std::vector<SqlValue>& arguments,
                             const CallSite& caller) {
    const BlockingCall blocking(BlockingCall::Kind::FileAccess, "a database written", caller);
    Statement statement(prepare(sql, arguments));
    if (!statement) return false;
    // Starts as a row so that the loop steps at least once; rows the statement gives, as with a
    // RETURNING clause, are skipped until it is done.
    int result = SQLITE_ROW;
    while (result == SQLITE_ROW) result = sqlite3_step(statement.get());
    if (result != SQLITE_DONE) return failFromDatabase();
    return true;
}

ResultSet Database::executeQuery(const std::string& sql, const std::vector<SqlValue>& arguments,
                                 const CallSite& caller) {
    const BlockingCall blocking(BlockingCall::Kind::FileAccess, "a database read", caller);
    Statement statement(prepare(sql, arguments));
    if (!statement) return {};
    const int count = sqlite3_column_count(statement.get());
    std::vector<std::string> columns;
    for (int i = 0; i < count; ++i) {
        const char* name = sqlite3_column_name(statement.get(), i);
        columns.emplace_back(name != nullptr ? name : "");
    }
    std::vector<std::vector<SqlValue>> rows;
    int result = sqlite3_step(statement.get());
    for (; result == SQLITE_ROW; result = sqlite3_step(statement.get())) {
        auto& row = rows.emplace_back();
        for (int i = 0; i < count; ++i) row.push_back(columnValue(statement.get(), i));
    }
    // An error halfway drops the rows already read, so a partial result is never returned as a
    // whole one.
    if (result != SQLITE_DONE) {
        failFromDatabase();
        return {};
    }
    return ResultSet(std::move(columns), std::move(rows));
}

bool Database::tableExists(const std::string& tableName, const CallSite& caller) {
    // This outer scope is the one judged, so an error names the caller of tableExists and not the
    // query below.
    const BlockingCall blocking(BlockingCall::Kind::FileAccess, "a database read", caller);
    ResultSet found = executeQuery(
        "SELECT count(*) AS found FROM sqlite_master WHERE type = 'table' AND "
        "lower(name) = lower(?)",
        {tableName});
    // The count gives one row even when no table matches, so the number decides and not the
    // presence of a row.
    return found.next() && found.longForColumn("found") > 0;
}

}  // namespace kit
