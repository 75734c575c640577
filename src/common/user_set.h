#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "common/account_center_order.h"
#include "kit/foundation/database.h"

namespace mw {

// The account-centre shortcut table: "UserSet" in "UserSetData.db" in the
// Documents folder, one row per chosen shortcut (owner key, shortcut tag,
// whether it is checked). Values always travel as bound parameters.
class UserSet {
  public:
    static constexpr const char* kFileName = "UserSetData.db";
    static constexpr const char* kTableName = "UserSet";

    // The table file in the Documents folder.
    static std::filesystem::path defaultPath();

    explicit UserSet(std::filesystem::path path = defaultPath()) : database_(std::move(path)) {}

    const std::filesystem::path& path() const { return database_.path(); }

    // Opens the file, creating it when absent; false when it cannot be opened.
    bool open();
    // Opens the file and creates the table when it is missing: what every
    // reader and writer of the shortcuts does first. False when the file cannot
    // be opened (nothing is created then, and every later call fails) or the
    // table cannot be made.
    bool openCreatingTable();
    bool hasTable();
    // Creates the table; false when it cannot (it exists already, or the file is not open).
    bool createTable();
    bool insert(const std::string& id, std::int64_t tag, std::int64_t checked);
    // Removes every row of the owner `id` with the shortcut code `tag`.
    bool remove(const std::string& id, std::int64_t tag);
    // Every row of the table, whoever owns it (0 when it cannot be read).
    std::int64_t count();
    // The rows of the owner `id`, in table order, as shortcuts without names.
    std::vector<AccountCenterOrder> ordersWithId(const std::string& id);

  private:
    kit::Database database_;
};

}  // namespace mw
