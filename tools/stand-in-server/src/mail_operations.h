#pragma once

#include <chrono>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "data_files.h"
#include "demo_mail.h"
#include "operation_registry.h"
#include "service_query.h"

namespace standin {

// The demo account's letters over DemoMail (data/83.json), for the demo
// account only:
// - 83 the inbox ("id"), 134 the outbox and 140 the questions ("user_id"),
//   10 a page from "currPage", as "page" → "page" (140: "list" → "page")
//   with "totalNum";
// - 84 deletes inbox letters or questions by "ids" ("id"), 148 outbox
//   letters by "ids" alone; 85/86 mark letters read/unread and hand ids that
//   are no letter's to the system box's handler;
// - 137 and 135 the letter at "index" or beside it ("status" 0, 1, 2) with
//   "sender_name" / "receiver_name"; 141 a question by its "id" with "bidNo";
// - 80 files a letter from "id" to "receiverName" first in the outbox when
//   the demo knows that user, and refuses any other name.
// Install after SystemMessageOperations (std::logic_error otherwise).
class MailOperations {
  public:
    using Clock = std::function<std::chrono::system_clock::time_point()>;

    static void install(OperationRegistry& operations, const DataFiles& data,
                        Clock clock = std::chrono::system_clock::now);
    static void install(OperationRegistry& operations, const nlohmann::json& mail, std::string demoUserId,
                        Clock clock = std::chrono::system_clock::now);
};

}  // namespace standin
