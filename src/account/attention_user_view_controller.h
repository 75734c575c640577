#pragma once

#include <memory>

#include "account/attention_user.h"
#include "account/followed_users_list_view_controller.h"
#include "net/request_gate.h"

namespace mw {

// "关注用户", the users the signed-in user follows. A row's mail button opens
// a letter to that user; a swipe stops following (operation 150).
//
// Presented inside its own navigation container: back dismisses it, and the
// letter is pushed onto that container.
//
// The list request is tagged with its page; a stop carries the follow record's
// id as its tag, and its reply removes that record wherever it is listed by
// then (a pull-down reload may have landed in between).
class AttentionUserViewController : public FollowedUsersListViewController<AttentionUser> {
  public:
    static constexpr const char* kStopOperation = "150";

    ~AttentionUserViewController() override;

    void backClick() override;
    void mailBtnClick(kit::Button& sender) override;

    bool canEditRowAtIndexPath(kit::TableView& tableView, const kit::IndexPath& indexPath) override;
    void commitEditingStyle(kit::TableView& tableView, kit::TableViewCellEditingStyle style,
                            const kit::IndexPath& indexPath) override;

  protected:
    void readOtherReply(const kit::DataTask& task, const kit::Value& answer) override;
    void listRead(const std::shared_ptr<kit::DataTask>& task) override;
    void requestFailed(const std::shared_ptr<kit::DataTask>& task) override;

  private:
    // The user stays listed until the server confirms the stop: a second
    // swipe meanwhile must not ask again. A stop whose answer was lost is
    // harmless to ask again: the person is told it did not finish, the list
    // is read again, and the next swipe asks at once.
    RequestGate stopGate_;
};

}  // namespace mw
