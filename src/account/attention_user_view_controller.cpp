/*
 * Adds stopping a follow and writing a letter to the followed-users list. Each record is a table
 * section of its own, so a section number is also an index into dataArrays. A swipe sends the stop
 * and hands its task to the gate; the reply finds the record again by the task's tag and removes
 * its section. A lost answer reloads the list instead.
 */
#include "account/attention_user_view_controller.h"

#include <algorithm>

#include "kit/foundation/format.h"
#include "kit/ui/navigation_controller.h"
#include "messages/send_message_view_controller.h"
#include "net/reply.h"
#include "net/server_settings.h"
#include "screen/banners.h"
#include "screen/re_login.h"
#include "user/current_user.h"

namespace mw {

namespace {

// The stop's tag and the "attentionId" it sends.
std::string stopTag(std::int64_t followId) {
    return kit::format("%ld", static_cast<long>(followId));
}

}  // namespace

AttentionUserViewController::~AttentionUserViewController() = default;

void AttentionUserViewController::backClick() {
    if (tableView) tableView->setEditing(false);
    dismissViewController(true);
}

// ---- Stop

void AttentionUserViewController::readOtherReply(const kit::DataTask& task, const kit::Value& answer) {
    // get_if gives null when the tag holds another type, and such a reply is ignored here.
    const auto* stopped = std::get_if<std::string>(&task.tag);
    if (!stopped) return;
    // The follow this stop was sent for, wherever the list holds it now.
    const auto found = std::find_if(dataArrays.begin(), dataArrays.end(),
                                    [&](const AttentionUser& user) { return stopTag(user.uId) == *stopped; });
    if (found != dataArrays.end()) {
        // The section is worked out before the erase, which invalidates the iterator: a match at
        // offset 2 deletes section 2.
        const int section = static_cast<int>(found - dataArrays.begin());
        dataArrays.erase(found);
        tableView->deleteSections({section}, kit::TableViewRowAnimation::Bottom);
    }
    // Shown even when the record is no longer listed, since the stop itself was answered.
    showSuccessBanner(replyMessage(answer));
}

void AttentionUserViewController::listRead(const std::shared_ptr<kit::DataTask>& task) {
    stopGate_.readBack(task);
}

void AttentionUserViewController::requestFailed(const std::shared_ptr<kit::DataTask>& task) {
    // A stop whose answer never came may have been made: the list tells.
    if (stopGate_.lost(task)) list.reload();
}

bool AttentionUserViewController::canEditRowAtIndexPath(kit::TableView&, const kit::IndexPath&) {
    return true;
}

void AttentionUserViewController::commitEditingStyle(kit::TableView&, kit::TableViewCellEditingStyle style,
                                                     const kit::IndexPath& indexPath) {
    // While the gate is closed a swipe is dropped without a message or a request.
    if (!stopGate_.isOpen()) return;
    if (style != kit::TableViewCellEditingStyle::Delete) return;
    const AttentionUser* record = recordAt(indexPath.section);
    if (!record) return;
    // Stopping a follow is the user's own act: it waits for a login like the list does.
    if (!currentUser()) {
        ReLogin::outTheTimeRelogin(sharedAs<AttentionUserViewController>());
        return;
    }
    // One text serves as both the parameter and the tag, and readOtherReply compares it with
    // stopTag again, so both must keep the same format: follow 57 travels as "57".
    const std::string id = stopTag(record->uId);
    stopGate_.hold(
        client().requestGet(kServicePath, {{"OPT", kStopOperation}, {"body", ""}, {"attentionId", id}}, id));
}

// ---- Mail

void AttentionUserViewController::mailBtnClick(kit::Button& sender) {
    // The button's tag is read as the row's section.
    const AttentionUser* record = recordAt(sender.tag);
    if (!record) return;
    FollowedUsersListViewController::mailBtnClick(sender);
    auto letter = kit::make<SendMessageViewController>();
    // The letter is addressed to the followed user's id, not to uId, which a stop uses.
    letter->borrowerid = kit::format("%ld", static_cast<long>(record->attentionUserId));
    letter->borrowName = record->attentionUserName;
    if (auto navigation = navigationController()) navigation->pushViewController(letter, true);
}

}  // namespace mw
