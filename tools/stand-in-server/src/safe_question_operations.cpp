/*
 * Shows, checks and replaces the demo lender's three safety questions. check compares the sent
 * answers with the stored ones and records a timed pass in the account's SecurityChecks; change
 * needs such a pass and uses it up, as do saving the safe e-mail and binding the safe phone. The
 * questions and answers are held in a SafeQuestionState shared by the registered copies.
 */
#include "safe_question_operations.h"

#include <cctype>
#include <set>

#include "service_reply.h"

namespace standin {

namespace {

// The two arrays run in parallel: the answer at an index belongs to the question at the same
// index.
const char* const kQuestionKeys[] = {"question1", "question2", "question3"};
const char* const kAnswerKeys[] = {"answer1", "answer2", "answer3"};

// Cipher texts compare in upper case, the form the client writes.
std::string upperCase(std::string text) {
    // toupper is undefined for negative values other than EOF, so each byte goes through unsigned
    // char first.
    for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return text;
}

}  // namespace

// state_ is built from the member cipher_ because the parameter has been moved from by then. This
// needs cipher_ to be declared before state_ in the class.
SafeQuestionOperations::SafeQuestionOperations(std::string demoUserId, const nlohmann::json& listData,
                                               WireCipher cipher, Clock clock)
    : demoUserId_(std::move(demoUserId)),
      cipher_(std::move(cipher)),
      clock_(std::move(clock)),
      state_(std::make_shared<SafeQuestionState>(listData, cipher_)) {}

void SafeQuestionOperations::install(OperationRegistry& operations, const DataFiles& data,
                                     const WireCipher& cipher) {
    const nlohmann::json profile = data.account().value("profile", nlohmann::json::object());
    // Without a data file for the list, the state is built from an empty object.
    const auto list = data.operations().find(kList);
    SafeQuestionOperations(profile.value("id", std::string()),
                           list == data.operations().end() ? nlohmann::json::object() : list->second, cipher)
        .addTo(operations);
}

void SafeQuestionOperations::addTo(OperationRegistry& operations) const {
    const SafeQuestionOperations self = *this;
    operations.add(kQuestions,
                   [self](const ServiceQuery& query, DemoAccount&) { return self.questions(query); });
    operations.add(kCheck, [self](const ServiceQuery& query, DemoAccount& account) {
        return self.check(query, account);
    });
    operations.add(kChange, [self](const ServiceQuery& query, DemoAccount& account) {
        return self.change(query, account);
    });
    operations.add(kResetMail,
                   [self](const ServiceQuery& query, DemoAccount&) { return self.resetMail(query); });
}

bool SafeQuestionOperations::isDemoUser(const std::string& userId) const {
    return !demoUserId_.empty() && userId == demoUserId_;
}

nlohmann::json SafeQuestionOperations::questions(const ServiceQuery& query) const {
    if (!isDemoUser(query.value("id"))) return notTheLender();
    nlohmann::json members = nlohmann::json::object();
    const auto& chosen = state_->chosen();
    for (std::size_t i = 0; i < 3; ++i) {
        const auto text = i < chosen.size() ? state_->questionText(chosen[i].id) : std::nullopt;
        // A place with no chosen question, or whose id has no text, is sent as null, so the reply
        // keeps its three members.
        members[kQuestionKeys[i]] = text ? nlohmann::json(*text) : nlohmann::json();
    }
    return ServiceReply::success(std::move(members));
}

nlohmann::json SafeQuestionOperations::check(const ServiceQuery& query, DemoAccount& account) const {
    if (!isDemoUser(query.value("id"))) return notTheLender();
    const auto& chosen = state_->chosen();
    // The loop below indexes three entries, and a shorter set must not pass on fewer answers.
    if (chosen.size() != 3) return refused("请先设置安全问题");
    for (std::size_t i = 0; i < 3; ++i) {
        // Cipher texts are compared without decrypting, so a right answer matches only if it
        // encrypts to the same text each time.
        if (upperCase(query.value(kAnswerKeys[i])) != chosen[i].answerCipher)
            return refused("安全问题答案错误");
    }
    // The pass is recorded only after all three answers match, and its period runs from this
    // moment.
    account.securityChecks().passed(SecurityChecks::Step::SafeQuestions, clock_());
    return ServiceReply::success({{"msg", "验证成功"}});
}

nlohmann::json SafeQuestionOperations::change(const ServiceQuery& query, DemoAccount& account) const {
    if (!isDemoUser(query.value("id"))) return notTheLender();
    SecurityChecks& checks = account.securityChecks();
    if (!checks.passedLately(SecurityChecks::Step::SafeQuestions, clock_()))
        return refused("请先校验安全问题");
    std::vector<SafeQuestionState::Chosen> chosen;
    std::set<std::string> ids;
    for (std::size_t i = 0; i < 3; ++i) {
        const std::string id = query.value(kQuestionKeys[i]);
        // insert reports an id it already holds, so the ids 1, 2, 1 are refused at the third.
        if (!state_->questionText(id) || !ids.insert(id).second) return refused("请选择三个不同的安全问题");
        // Decrypting serves only to reject an answer that is unreadable or empty. The upper-case
        // cipher text is what gets stored, the form that check compares.
        const auto answer = cipher_.decrypt(query.value(kAnswerKeys[i]));
        if (!answer || answer->empty()) return refused("请回答安全问题");
        chosen.push_back({id, upperCase(query.value(kAnswerKeys[i]))});
    }
    // Nothing is replaced until all three pairs are accepted, so a refusal midway leaves the old
    // questions and the pass as they were.
    state_->replace(std::move(chosen));
    checks.usedUp(SecurityChecks::Step::SafeQuestions);
    return ServiceReply::success({{"msg", "安全问题设置成功"}});
}

nlohmann::json SafeQuestionOperations::resetMail(const ServiceQuery& query) const {
    // This request names its user in "user_id", where the other operations here use "id".
    if (!isDemoUser(query.value("user_id"))) return notTheLender();
    return ServiceReply::success({{"msg", "发送成功"}});
}

}  // namespace standin
