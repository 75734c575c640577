#pragma once

#include "account/followed_users_list_view_controller.h"
#include "account/other_attention_user.h"

namespace mw {

// "关注用户" as a member's page lists it: the users the signed-in user
// follows, read only. A row opens the member page; the mail button only
// announces the letter.
//
// Pushed by the member page: back pops it.
class OtherAttentionUserViewController : public FollowedUsersListViewController<OtherAttentionUser> {
  public:
    ~OtherAttentionUserViewController() override;

    void backClick() override;
    void didSelectRowAtIndexPath(kit::TableView& tableView, const kit::IndexPath& indexPath) override;
};

}  // namespace mw
