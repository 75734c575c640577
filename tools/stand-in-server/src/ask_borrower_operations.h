#pragma once

#include <chrono>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "data_files.h"
#include "demo_account.h"
#include "operation_registry.h"
#include "service_query.h"

namespace standin {

// What lenders say to and about a bid's borrower:
// - 13, the questions to bid "borrowId": those asked in this run (newest
//   first), then the bid's rows of data/13.json; "questionList" holds
//   "content", "name", "time" ({"time": milliseconds}) and "bidAnswerList"
//   (answers with "content", empty for a question not answered yet). A bid
//   with none, or unknown, has an empty list.
// - 14, a question ("questions") from user "id" to bid "borrowId"; it shows
//   in 13 at once, unanswered, under the asker's name.
// - 69, a report on bid "bidIdSign" from user "id" with its "reason"; kept,
//   never shown. With "bidIdSign" empty and a "sign", it reports the user
//   who transfers the creditor right "sign" instead.
// 14 and 69 refuse an unknown bid, a request without a user and a blank text.
class AskBorrowerOperations {
  public:
    static constexpr const char* kQuestions = "13";
    static constexpr const char* kAsk = "14";
    static constexpr const char* kReport = "69";
    using Clock = std::function<std::chrono::system_clock::time_point()>;

    // `data` is data/13.json ("questions": bid id → rows); `profile` the demo
    // lender's login profile, whose "id" asks under its "username".
    AskBorrowerOperations(nlohmann::json data, nlohmann::json profile,
                          Clock clock = std::chrono::system_clock::now);

    // Registers 13, 14 and 69 over data/13.json and the demo lender. Throws
    // std::runtime_error when the data has no such file.
    static void install(OperationRegistry& operations, const DataFiles& data);
    void addTo(OperationRegistry& operations) const;

    nlohmann::json questions(const ServiceQuery& query) const;
    nlohmann::json ask(const ServiceQuery& query, DemoAccount& account) const;
    nlohmann::json report(const ServiceQuery& query, DemoAccount& account) const;
    // The reports received in this run, oldest first ("bidIdSign", "id",
    // "bidUserIdSign", "reason", and "sign" for a transfer's).
    const nlohmann::json& reports() const { return state_->reports; }

  private:
    struct State {
        // Bid id → questions asked in this run, oldest first.
        nlohmann::json asked = nlohmann::json::object();
        nlohmann::json reports = nlohmann::json::array();
    };
    std::string askerName(const std::string& userId) const;

    nlohmann::json data_;
    nlohmann::json profile_;
    Clock clock_;
    // Shared by the registered copies, which run under the server's lock.
    std::shared_ptr<State> state_ = std::make_shared<State>();
};

}  // namespace standin
