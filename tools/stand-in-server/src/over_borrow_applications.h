#pragma once

#include <cstdint>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "data_files.h"

namespace standin {

// The demo borrower's over-limit credit applications in this run: those of
// data/121.json, newest first, and the ones operation 120 adds in front. Each
// keeps the members 121 lists (id, amount, time, status, reason, audit_time)
// and the audit items 143 shows ({name, strStatus}).
class OverBorrowApplications {
  public:
    // One audit item an application lists.
    struct Item {
        std::string name;
        std::string strStatus;
    };

    // From data/121.json's "applications" and "nextId". Throws
    // std::runtime_error when the file or an application's id is missing.
    static OverBorrowApplications load(const DataFiles& data);

    // 121's "list": every application without its items.
    nlohmann::json list() const;
    // The application with this id (as the client sends it back), or nothing.
    const nlohmann::json* find(const std::string& id) const;
    // Puts a new application in front: status 0, no audit time. Answers its id.
    std::string add(const nlohmann::json& amount, const std::string& reason, std::int64_t timeMillis,
                    const std::vector<Item>& items);

  private:
    nlohmann::json applications_ = nlohmann::json::array();
    std::int64_t nextId_ = 1;
};

}  // namespace standin
