/*
 * Answers the letter and question operations from one MailState that the handlers share, so what
 * one of them deletes, marks or sends is what the others then read. The first install takes the
 * letters and the demo user's id out of the data files and hands them to the second, which does
 * the registering. That one picks up the handlers already present for 85 and 86 before it replaces
 * them, so the system messages have to be installed earlier.
 */
#include "mail_operations.h"

#include <charconv>
#include <stdexcept>

#include "query_fields.h"
#include "service_reply.h"
#include "system_messages.h"

namespace standin {

namespace {

// Held through a shared_ptr because handlers are std::function objects that may be copied; a copy
// still reaches the same mailbox.
struct MailState {
    DemoMail mail;
    std::string demoUserId;
    MailOperations::Clock clock;

    // Without a demo user id nobody matches, not even a query whose id is empty too.
    bool isDemo(const std::string& userId) const { return !demoUserId.empty() && userId == demoUserId; }
    double now() const {
        // Whole milliseconds since the epoch, which a double holds exactly up to 2^53.
        return static_cast<double>(
            std::chrono::duration_cast<std::chrono::milliseconds>(clock().time_since_epoch()).count());
    }
};

// Falls back to the first page when "currPage" is no number or is below 1, so "0" and "-3" both
// give 1.
std::size_t requestedPage(const ServiceQuery& query) {
    const auto page = wholeNumber(query.value("currPage"));
    return page && *page >= 1 ? static_cast<std::size_t>(*page) : 1;
}

// The shared refusal of 84 and 148, both for "ids" that can't be parsed and for ids that removed
// nothing.
nlohmann::json nothingChosen() {
    return ServiceReply::failure(ServiceReply::kRefused, "请选择要删除的信息");
}

// Serves 137 and 135, which differ only in the box they pass.
nlohmann::json serve(MailState& state, DemoMail::Box box, const ServiceQuery& query) {
    if (!state.isDemo(query.value("user_id"))) return notTheUser();
    const auto index = wholeNumber(query.value("index"));
    const std::string status = query.value("status");
    if (!index || (status != "0" && status != "1" && status != "2"))
        return ServiceReply::failure(ServiceReply::kRefused, "该信息不存在");
    // The status has been narrowed to three values above, so the last branch stands for "0" alone.
    const auto direction = status == "1"   ? DemoMail::Direction::After
                           : status == "2" ? DemoMail::Direction::Before
                                           : DemoMail::Direction::At;
    const auto served = state.mail.serve(box, *index, direction);
    // For a step this means there is no letter on that side, so the message names the end reached;
    // for a direct request the letter itself doesn't exist.
    if (!served) {
        const char* message = direction == DemoMail::Direction::Before  ? "已经是第一条"
                              : direction == DemoMail::Direction::After ? "已经是最后一条"
                                                                        : "该信息不存在";
        return ServiceReply::failure(ServiceReply::kRefused, message);
    }
    return ServiceReply::success(
        {{"page", served->row}, {"index", served->index}, {"up", served->up}, {"down", served->down}});
}

}  // namespace

void MailOperations::install(OperationRegistry& operations, const DataFiles& data, Clock clock) {
    const auto file = data.operations().find("83");
    if (file == data.operations().end()) throw std::runtime_error("the data has no 83.json");
    // A profile without an id leaves the user id empty, and isDemo then refuses everyone.
    const nlohmann::json profile = data.account().value("profile", nlohmann::json::object());
    install(operations, file->second, profile.value("id", std::string()), std::move(clock));
}

void MailOperations::install(OperationRegistry& operations, const nlohmann::json& mail,
                             std::string demoUserId, Clock clock) {
    const auto* systemMarkRead = operations.find("85");
    const auto* systemMarkUnread = operations.find("86");
    if (!systemMarkRead || !systemMarkUnread) throw std::logic_error("install the system messages first");
    auto state =
        std::make_shared<MailState>(MailState{DemoMail(mail), std::move(demoUserId), std::move(clock)});
    using Box = DemoMail::Box;

    operations.add("83", [state](const ServiceQuery& query, DemoAccount&) {
        if (!state->isDemo(query.value("id"))) return notTheUser();
        return ServiceReply::success(
            {{"totalNum", state->mail.count(Box::Inbox)},
             {"page", {{"page", state->mail.page(Box::Inbox, requestedPage(query))}}}});
    });
    operations.add("134", [state](const ServiceQuery& query, DemoAccount&) {
        if (!state->isDemo(query.value("user_id"))) return notTheUser();
        return ServiceReply::success(
            {{"totalNum", state->mail.count(Box::Outbox)},
             {"page", {{"page", state->mail.page(Box::Outbox, requestedPage(query))}}}});
    });
    operations.add("140", [state](const ServiceQuery& query, DemoAccount&) {
        if (!state->isDemo(query.value("user_id"))) return notTheUser();
        return ServiceReply::success(
            {{"totalNum", state->mail.questionCount()},
             {"list", {{"page", state->mail.questionPage(requestedPage(query), state->now())}}}});
    });
    operations.add("84", [state](const ServiceQuery& query, DemoAccount&) {
        if (!state->isDemo(query.value("id"))) return notTheUser();
        const auto ids = SystemMessages::parseIds(query.value("ids"));
        // The removal runs inside the condition, after the parse check that makes *ids valid to
        // read; a count of 0 becomes the refusal.
        if (!ids || state->mail.removeInboxOrQuestions(*ids) == 0) return nothingChosen();
        return ServiceReply::success({{"msg", "删除成功"}});
    });
    operations.add("148", [state](const ServiceQuery& query, DemoAccount&) {
        const auto ids = SystemMessages::parseIds(query.value("ids"));
        if (!ids || state->mail.remove(Box::Outbox, *ids) == 0) return nothingChosen();
        return ServiceReply::success({{"msg", "删除成功"}});
    });
    // Builds the handler for 85 or 86 around the system handler it replaces. That handler is taken
    // by value: the found pointer leads into the registry's own entry, which add overwrites, so
    // calling through the pointer later would reach the new handler again.
    const auto mark = [state](bool read, OperationRegistry::Handler system) {
        return [state, read, system](const ServiceQuery& query, DemoAccount& account) {
            const auto ids = SystemMessages::parseIds(query.value("ids"));
            // Ids that can't be parsed, or that holdsLetter turns down, go on before the user
            // check here, which leaves it to the system handler to decide who may mark them.
            if (!ids || !state->mail.holdsLetter(*ids)) return system(query, account);
            if (!state->isDemo(query.value("id"))) return notTheUser();
            state->mail.mark(*ids, read);
            return ServiceReply::success({{"msg", read ? "已标记为已读" : "已标记为未读"}});
        };
    };
    operations.add("85", mark(true, *systemMarkRead));
    operations.add("86", mark(false, *systemMarkUnread));
    operations.add(
        "137", [state](const ServiceQuery& query, DemoAccount&) { return serve(*state, Box::Inbox, query); });
    operations.add("135", [state](const ServiceQuery& query, DemoAccount&) {
        return serve(*state, Box::Outbox, query);
    });
    operations.add("141", [state](const ServiceQuery& query, DemoAccount&) {
        const auto id = wholeNumber(query.value("id"));
        // An unreadable id and an unknown question both end up as nullopt and share one refusal.
        const auto question = id ? state->mail.question(*id, state->now()) : std::nullopt;
        if (!question) return ServiceReply::failure(ServiceReply::kRefused, "该提问不存在");
        return ServiceReply::success(*question);
    });
    operations.add("80", [state](const ServiceQuery& query, DemoAccount&) {
        if (!state->isDemo(query.value("id"))) return notTheUser();
        const std::string receiver = query.value("receiverName");
        // Checked before send, so a refused name files nothing in the outbox.
        if (!state->mail.knows(receiver))
            return ServiceReply::failure(ServiceReply::kRefused, "收件人不存在");
        state->mail.send(receiver, query.value("title"), query.value("content"), state->now());
        return ServiceReply::success({{"msg", "发送成功"}});
    });
}

}  // namespace standin
