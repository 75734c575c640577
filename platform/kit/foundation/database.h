#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "kit/foundation/call_site.h"
#include "kit/foundation/result_set.h"
#include "kit/foundation/sql_value.h"

struct sqlite3;
struct sqlite3_stmt;

namespace kit {

// One SQLite database file, normally under the sandbox's folders
// (Sandbox::current().documents() / "name.db"). Every statement takes its
// values through "?" placeholders and a list of values, one per placeholder,
// so no value ever becomes part of the SQL text; one statement per call.
//
// A failure never throws: the call answers false (or an empty result set),
// hadError() turns true and lastErrorMessage() says why. A database that did
// not open stays usable in that sense: every later call fails the same way.
// The file closes when the object goes. Main thread only.
class Database {
  public:
    explicit Database(std::filesystem::path path);
    ~Database();
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;

    const std::filesystem::path& path() const { return path_; }

    // Opens the file, creating it when absent; true when it is open (also when
    // it already was).
    // Each reads or writes the database's file: a blocking call asked for by
    // `caller` (kit/foundation/blocking_call.h).
    bool open(const CallSite& caller = CallSite::current());
    void close();
    bool isOpen() const { return db_ != nullptr; }

    // A statement that answers no rows (CREATE, INSERT, UPDATE, DELETE...).
    bool executeUpdate(const std::string& sql, const std::vector<SqlValue>& arguments = {},
                       const CallSite& caller = CallSite::current());
    // A query; its rows, or no rows on failure.
    ResultSet executeQuery(const std::string& sql, const std::vector<SqlValue>& arguments = {},
                           const CallSite& caller = CallSite::current());
    // Whether a table of that name exists (names compare without regard to case).
    bool tableExists(const std::string& tableName, const CallSite& caller = CallSite::current());

    // Whether the last call failed, and why ("" after a call that succeeded).
    bool hadError() const { return !lastErrorMessage_.empty(); }
    const std::string& lastErrorMessage() const { return lastErrorMessage_; }

  private:
    // A prepared statement with its values bound, or null after recording why not.
    sqlite3_stmt* prepare(const std::string& sql, const std::vector<SqlValue>& arguments);
    bool fail(const std::string& message);
    bool failFromDatabase();

    std::filesystem::path path_;
    sqlite3* db_ = nullptr;
    std::string lastErrorMessage_;
};

}  // namespace kit
