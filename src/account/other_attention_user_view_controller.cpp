/*
 * Handles the ways off the follow list: back pops this screen, and a tapped row pushes a newly
 * made member page onto the same navigation stack.
 */
#include "account/other_attention_user_view_controller.h"

#include "account/membership_details_view_controller.h"
#include "kit/ui/navigation_controller.h"

namespace mw {

OtherAttentionUserViewController::~OtherAttentionUserViewController() = default;

void OtherAttentionUserViewController::backClick() {
    if (auto navigation = navigationController()) navigation->popViewController(true);
}

void OtherAttentionUserViewController::didSelectRowAtIndexPath(kit::TableView& table,
                                                               const kit::IndexPath& indexPath) {
    // The base list handles the tap first. The index path goes no further than that, so the new
    // page learns nothing of the row.
    FollowedUsersListViewController::didSelectRowAtIndexPath(table, indexPath);
    // Every follow opens the same member page: it shows a sample member.
    auto member = kit::make<MembershipDetailsViewController>();
    if (auto navigation = navigationController()) navigation->pushViewController(member, true);
}

}  // namespace mw
