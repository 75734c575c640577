#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/menu_tool_item.h"
#include "common/account_center_order.h"
#include "common/user_set.h"
#include "kit/foundation/notification_center.h"
#include "kit/ui/button.h"
#include "kit/ui/image_view.h"
#include "kit/ui/label.h"
#include "kit/ui/table_view.h"
#include "net/http_client_delegate.h"
#include "net/net_work_client.h"
#include "screen/basic_view_controller.h"

namespace mw {

// The side menu of the main container: the user header (avatar and greeting)
// and the rows that open the account screens as the container's content, or
// log out. Every container gets a new menu, and each follows the "update"
// broadcast, so the header matches whoever is logged in; "update2" makes it
// log in again silently with the remembered account.
class LeftMenuViewController : public BasicViewController,
                               public kit::TableViewDataSource,
                               public kit::TableViewDelegate,
                               public HTTPClientDelegate {
  public:
    // The owner key of the rows the menu seeds into the shortcut table.
    static constexpr const char* kShortcutOwner = "123";
    static constexpr int kRowCount = 9;
    static constexpr double kRowHeight = 44;

    ~LeftMenuViewController() override;

    void viewDidLoad() override;
    void viewWillDisappear(bool animated) override;

    void initData();
    void initView();

    // Redraws the header from the current user ("update").
    void update(const kit::Notification& notification);
    void update();
    // "update2": the silent re-login.
    void refreshBtnClick(const kit::Notification& notification);
    void requestData();

    // The avatar: the profile for a logged-in user, else the login screen.
    void login();
    // Actions no control sends: the More page as content, the calculators and
    // the referral page presented.
    void info();
    void calculator();
    void codeClick();

    // Seeds a new or empty shortcut table with three rows, then reads it back
    // (readdata).
    void initinfo();
    void readdata();

    int numberOfRowsInSection(kit::TableView& tableView, int section) override;
    std::shared_ptr<kit::TableViewCell> cellForRowAtIndexPath(kit::TableView& tableView,
                                                              const kit::IndexPath& indexPath) override;
    double heightForRowAtIndexPath(kit::TableView& tableView, const kit::IndexPath& indexPath) override;
    void didSelectRowAtIndexPath(kit::TableView& tableView, const kit::IndexPath& indexPath) override;

    void httpResponseSuccess(NetWorkClient& client, const std::shared_ptr<kit::DataTask>& task,
                             const kit::Json& reply) override;
    void networkError() override;

    // The views the menu builds. sideBarImageView and infoBtn (the "关于"
    // button, whose action is info) are made but never put on screen.
    std::shared_ptr<kit::ImageView> sideBarImageView;
    std::shared_ptr<kit::Button> loginView;
    std::shared_ptr<kit::Label> loginUser;
    std::shared_ptr<kit::TableView> tableView;
    std::shared_ptr<kit::Button> infoBtn;
    std::shared_ptr<NetWorkClient> requestClient;

    // The logged-in state at the last header redraw; the avatar goes by it.
    bool isLogin = false;
    std::vector<std::string> iconArray;
    std::vector<std::string> titleArray;

    // The shortcut table and what was read from it. Nothing makes the two
    // lists, so what readdata finds is not kept: the grid is never shown.
    std::string IDstr;
    std::unique_ptr<UserSet> db;
    std::optional<std::vector<AccountCenterOrder>> OrderArr;
    std::optional<std::vector<MenuToolItem>> collectionArrays;

  private:
    void logOut();
    std::shared_ptr<NetWorkClient> client();
};

}  // namespace mw
