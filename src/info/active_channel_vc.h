#pragma once

#include <memory>
#include <string>

#include "kit/foundation/notification_center.h"
#include "kit/ui/button.h"
#include "kit/ui/gesture_recognizer.h"
#include "kit/ui/table_view.h"
#include "screen/basic_view_controller.h"

namespace mw {

// The Events tab root, "活动": a fixed picture and three entries — the
// lucky-draw wheel, the egg game and the user's rate-increase coupons — each
// only for a logged-in user. The account button and a swipe to the right
// open the side menu as on the other tab roots.
class ActiveChannelVC : public BasicViewController,
                        public kit::TableViewDataSource,
                        public kit::TableViewDelegate {
  public:
    static constexpr const char* kLoginFirst = "请先登录";
    static constexpr double kPictureHeight = 160;
    static constexpr double kRowHeight = 44;

    ~ActiveChannelVC() override;

    void viewDidLoad() override;

    // The account button's action: the side menu for a logged-in user,
    // otherwise the login screen.
    void leftClick();
    // "loginSuccess" and "exitSuccess": the account button's picture.
    void changeLoginImage(const kit::Notification& notification);
    void changeExitImage(const kit::Notification& notification);
    void panGestureRecognized(kit::PanGestureRecognizer& recognizer);
    // Whether the entries may open: a current user with a non-empty id.
    static bool isLogin();

    int numberOfSectionsInTableView(kit::TableView& tableView) override;
    int numberOfRowsInSection(kit::TableView& tableView, int section) override;
    std::shared_ptr<kit::TableViewCell> cellForRowAtIndexPath(kit::TableView& tableView,
                                                              const kit::IndexPath& indexPath) override;
    double heightForRowAtIndexPath(kit::TableView& tableView, const kit::IndexPath& indexPath) override;
    double heightForHeaderInSection(kit::TableView& tableView, int section) override;
    double heightForFooterInSection(kit::TableView& tableView, int section) override;
    void didSelectRowAtIndexPath(kit::TableView& tableView, const kit::IndexPath& indexPath) override;

    std::shared_ptr<kit::Button> leftButton;
    std::string accountImageStr = "ic_account_normal";
    std::shared_ptr<kit::TableView> tableView;
    std::shared_ptr<kit::PanGestureRecognizer> panGesture;
};

}  // namespace mw
