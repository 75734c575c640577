#pragma once

#include <chrono>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "data_files.h"
#include "demo_account.h"
#include "operation_registry.h"
#include "safe_question_state.h"
#include "service_query.h"
#include "wire_cipher.h"

namespace standin {

// The demo lender's safety questions (107 itself is a data file: the list).
// - 101, the questions of user "id": "question1" to "question3" as texts, or
//   JSON null while none are set.
// - 102, user "id" answers them: "answer1" to "answer3" through the wire
//   cipher, compared as the cipher texts of the answers kept. Accepted, the
//   account's security checks record the step (DemoAccount::securityChecks).
// - 108, user "id" chooses "question1" to "question3" (three different ids
//   of the list) with their "answer1" to "answer3" through the wire cipher,
//   only within SecurityChecks::kLasts after a 102 and once per 102.
// - 132, a reset mail of the questions to user "user_id"'s safe e-mail;
//   nothing is sent.
// Operations naming a user answer for the demo lender only.
class SafeQuestionOperations {
  public:
    static constexpr const char* kQuestions = "101";
    static constexpr const char* kCheck = "102";
    static constexpr const char* kChange = "108";
    static constexpr const char* kResetMail = "132";
    static constexpr const char* kList = "107";
    using Clock = std::function<std::chrono::system_clock::time_point()>;

    SafeQuestionOperations(std::string demoUserId, const nlohmann::json& listData, WireCipher cipher,
                           Clock clock = std::chrono::system_clock::now);

    // Registers the four operations for the demo lender of data/account.json,
    // over data/107.json.
    static void install(OperationRegistry& operations, const DataFiles& data, const WireCipher& cipher);
    void addTo(OperationRegistry& operations) const;

    nlohmann::json questions(const ServiceQuery& query) const;
    nlohmann::json check(const ServiceQuery& query, DemoAccount& account) const;
    nlohmann::json change(const ServiceQuery& query, DemoAccount& account) const;
    nlohmann::json resetMail(const ServiceQuery& query) const;

  private:
    bool isDemoUser(const std::string& userId) const;

    std::string demoUserId_;
    WireCipher cipher_;
    Clock clock_;
    // Shared by the copies the registry keeps.
    std::shared_ptr<SafeQuestionState> state_;
};

}  // namespace standin
