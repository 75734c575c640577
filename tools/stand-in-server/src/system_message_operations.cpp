/*
 * Turns service queries about the system message box into calls on one shared SystemMessages and
 * wraps the results as success or failure replies. Installing reads the starting messages and the
 * demo user's id from the data, then registers handlers that each hold a copy of this object. The
 * copies point at the same box, so a message deleted or marked through one operation shows up in
 * the others. Each handler checks the user before it reads or changes anything.
 */
#include "system_message_operations.h"

#include <charconv>
#include <stdexcept>

#include "query_fields.h"
#include "service_reply.h"

namespace standin {

SystemMessageOperations::SystemMessageOperations(const nlohmann::json& messages, std::string demoUserId)
    : messages_(std::make_shared<SystemMessages>(messages)), demoUserId_(std::move(demoUserId)) {}

void SystemMessageOperations::install(OperationRegistry& operations, const DataFiles& data) {
    // The box starts from the data file registered under the list operation's own code; a file
    // without "messages" gives an empty box, while a missing file throws.
    const auto file = data.operations().find(kList);
    if (file == data.operations().end()) throw std::runtime_error("the data has no 81.json");
    const nlohmann::json profile = data.account().value("profile", nlohmann::json::object());
    // This object is a temporary that ends with the statement; the box lives on through the copies
    // captured in addTo.
    SystemMessageOperations(file->second.value("messages", nlohmann::json::array()),
                            profile.value("id", std::string()))
        .addTo(operations);
}

void SystemMessageOperations::addTo(OperationRegistry& operations) const {
    // The handlers capture a copy rather than `this`, because they are called after the installing
    // object is gone.
    const SystemMessageOperations self = *this;
    operations.add(kList, [self](const ServiceQuery& query, DemoAccount&) { return self.list(query); });
    operations.add(kMarkRead,
                   [self](const ServiceQuery& query, DemoAccount&) { return self.mark(query, true); });
    operations.add(kMarkUnread,
                   [self](const ServiceQuery& query, DemoAccount&) { return self.mark(query, false); });
    operations.add(kDelete, [self](const ServiceQuery& query, DemoAccount&) { return self.remove(query); });
    operations.add(kDetail, [self](const ServiceQuery& query, DemoAccount&) { return self.detail(query); });
}

bool SystemMessageOperations::isDemoUser(const std::string& userId) const {
    // Without an id in the profile no one matches; otherwise a request with an empty id would
    // equal the empty demo id and be let in.
    return !demoUserId_.empty() && userId == demoUserId_;
}

nlohmann::json SystemMessageOperations::list(const ServiceQuery& query) const {
    if (!isDemoUser(query.value("id"))) return notTheUser();
    const auto page = wholeNumber(query.value("currPage"));
    // A "currPage" that gives no number, or one below 1, falls back to the first page. A page past
    // the end still succeeds, with no rows but the full "totalNum".
    const std::size_t number = page && *page >= 1 ? static_cast<std::size_t>(*page) : 1;
    return ServiceReply::success(
        {{"totalNum", messages_->count()}, {"page", {{"page", messages_->page(number)}}}});
}

nlohmann::json SystemMessageOperations::mark(const ServiceQuery& query, bool read) const {
    if (!isDemoUser(query.value("id"))) return notTheUser();
    const auto ids = SystemMessages::parseIds(query.value("ids"));
    // `!ids` has to come first, since the call dereferences it. The count covers messages found,
    // not changed, so marking a read message as read again succeeds.
    if (!ids || messages_->mark(*ids, read) == 0)
        return ServiceReply::failure(ServiceReply::kRefused, "请选择要标记的消息");
    return ServiceReply::success({{"msg", read ? "已标记为已读" : "已标记为未读"}});
}

nlohmann::json SystemMessageOperations::remove(const ServiceQuery& query) const {
    if (!isDemoUser(query.value("id"))) return notTheUser();
    const auto ids = SystemMessages::parseIds(query.value("ids"));
    // Ids that match nothing are passed over as long as one matches. Repeating the same deletion
    // is refused, because the messages are already gone.
    if (!ids || messages_->remove(*ids) == 0)
        return ServiceReply::failure(ServiceReply::kRefused, "请选择要删除的消息");
    return ServiceReply::success({{"msg", "删除成功"}});
}

nlohmann::json SystemMessageOperations::detail(const ServiceQuery& query) const {
    if (!isDemoUser(query.value("user_id"))) return notTheUser();
    const auto index = wholeNumber(query.value("index"));
    const std::string status = query.value("status");
    // Status is checked here because the choice below treats anything other than "1" and "2" as
    // the message at the index itself.
    if (!index || (status != "0" && status != "1" && status != "2"))
        return ServiceReply::failure(ServiceReply::kRefused, "该消息不存在");
    const auto direction = status == "1"   ? SystemMessages::Direction::After
                           : status == "2" ? SystemMessages::Direction::Before
                                           : SystemMessages::Direction::At;
    // Serving also marks the message as read. With index 3, status "1" serves message 4 and status
    // "2" message 2; the reply carries the new position for the client's next step.
    const auto served = messages_->serve(*index, direction);
    if (!served) {
        // The wording follows the direction asked for: stepping before the first or after the last
        // message says so, and a direct index outside the box says the message does not exist.
        const char* message = direction == SystemMessages::Direction::Before  ? "已经是第一条"
                              : direction == SystemMessages::Direction::After ? "已经是最后一条"
                                                                              : "该消息不存在";
        return ServiceReply::failure(ServiceReply::kRefused, message);
    }
    return ServiceReply::success(
        {{"page", served->row}, {"index", served->index}, {"up", served->up}, {"down", served->down}});
}

}  // namespace standin
