#pragma once

#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "data_files.h"
#include "operation_registry.h"
#include "service_query.h"
#include "system_messages.h"

namespace standin {

// The demo account's system box, over SystemMessages, answered for the demo
// account only ("id"; "user_id" for 136):
// - 81, page "currPage" (10 a page) as "page" → "page" with "totalNum";
// - 85 marks "ids" read, 86 unread; 82 deletes "ids" (a list naming no
//   message of the box is refused);
// - 136, the message at "index" ("status" 0), after it (1) or before it (2),
//   with its position as "index" and "up"/"down" for its neighbours; it then
//   reads as read. Past either end it is refused.
class SystemMessageOperations {
  public:
    static constexpr const char* kList = "81";
    static constexpr const char* kDelete = "82";
    static constexpr const char* kMarkRead = "85";
    static constexpr const char* kMarkUnread = "86";
    static constexpr const char* kDetail = "136";

    SystemMessageOperations(const nlohmann::json& messages, std::string demoUserId);

    // Registers the five over data/81.json's "messages". Throws
    // std::runtime_error when the file is missing.
    static void install(OperationRegistry& operations, const DataFiles& data);
    void addTo(OperationRegistry& operations) const;

    nlohmann::json list(const ServiceQuery& query) const;
    nlohmann::json mark(const ServiceQuery& query, bool read) const;
    nlohmann::json remove(const ServiceQuery& query) const;
    nlohmann::json detail(const ServiceQuery& query) const;

  private:
    bool isDemoUser(const std::string& userId) const;
    // Shared by the copies the registry keeps.
    std::shared_ptr<SystemMessages> messages_;
    std::string demoUserId_;
};

}  // namespace standin
