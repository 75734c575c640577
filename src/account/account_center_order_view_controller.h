#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "account/send_valuedelegate.h"
#include "common/account_center_order.h"
#include "common/user_set.h"
#include "kit/ui/alert_view.h"
#include "kit/ui/table_view.h"
#include "kit/widgets/check_box.h"
#include "kit/widgets/expandable_table_view.h"
#include "screen/plain_view_controller.h"

namespace mw {

// "我的账户", the account-centre functions in three groups that open under
// their group row; a row opens its function's screen presented in a
// navigation container of its own, and its box marks it as a shortcut.
//
// The shortcuts live in the "UserSet" table of the Documents folder, which the
// side menu seeds and reads too: at most eight rows in all, every row owned by
// the one key "123" (the shortcuts are the device's, not the user's). The
// file stays open while the screen lives; when it cannot be opened, nothing
// is stored and every box shows unchecked. The file is opened, read and
// written off the main loop, in order; the table shows what the last read
// found.
//
// The screen is presented inside a navigation container; back hands the
// stored shortcuts to the delegate and closes it.
class AccountCenterOrderViewController : public PlainViewController,
                                         public kit::TableViewDataSource,
                                         public kit::TableViewDelegate,
                                         public kit::ExpandableTableViewDelegate,
                                         public kit::CheckBoxDelegate,
                                         public kit::AlertViewDelegate {
  public:
    static constexpr const char* kOwnerKey = "123";
    static constexpr std::int64_t kMaxShortcuts = 8;
    static constexpr const char* kFullMessage = "快捷方式设置已达最大数！";
    static constexpr const char* kFunctionIdentifier = "orderCell";
    static constexpr const char* kGroupIdentifier = "groupCell";

    // One function of the menu: its title and its code (section × 100 + its
    // number within the group, from 1).
    struct Function {
        std::string title;
        std::int64_t code = 0;
    };
    struct Group {
        std::string title;
        std::vector<Function> functions;
    };

    ~AccountCenterOrderViewController() override;

    // The fixed menu tree, one group per section.
    static const std::vector<Group>& contents();
    // The title of the function with `code`; "" for a code the menu lacks.
    static std::string titleForCode(std::int64_t code);
    // A new screen of the function `code`, set up as the shortcuts open it;
    // null for a code the menu lacks.
    static std::shared_ptr<kit::ViewController> screenForCode(std::int64_t code);
    // The icon name of the function row `row` (from 1) in `section`.
    static std::string iconName(int section, int row);

    void viewDidLoad() override;

    void initData();
    void initView();
    void initNavigationBar();
    // Reads the owner's rows into OrderArr and reloads the table.
    void readdata();

    // Hands OrderArr to the delegate, then closes the screen.
    void backClick();
    // Pushes the mail hub.
    void mailClick();
    // Asks whether to log out. No control sends it.
    void quitBtnClick();

    int numberOfSectionsInTableView(kit::TableView& tableView) override;
    int numberOfRowsInSection(kit::TableView& tableView, int section) override;
    std::shared_ptr<kit::TableViewCell> cellForRowAtIndexPath(kit::TableView& tableView,
                                                              const kit::IndexPath& indexPath) override;
    int numberOfSubRowsAtIndexPath(kit::ExpandableTableView& tableView,
                                   const kit::IndexPath& indexPath) override;
    std::shared_ptr<kit::TableViewCell> cellForSubRowAtIndexPath(kit::ExpandableTableView& tableView,
                                                                 const kit::IndexPath& indexPath,
                                                                 int subRow) override;
    void didSelectSubRowAtIndexPath(kit::ExpandableTableView& tableView, const kit::IndexPath& indexPath,
                                    int subRow) override;

    void didSelectedCheckBox(kit::CheckBox& checkBox, bool checked) override;
    void alertViewClickedButtonAtIndex(kit::AlertView& alert, int buttonIndex) override;

    // Not owned; nothing in the app sets it.
    std::weak_ptr<SendValuedelegate> valuedelegate;

    std::string IDstr;
    // Used only off the main loop, by one piece of work at a time.
    std::shared_ptr<UserSet> db;
    // The stored shortcuts in table order, named after their functions.
    std::vector<AccountCenterOrder> OrderArr;
    std::shared_ptr<kit::ExpandableTableView> tableView;
    // The box made last.
    std::shared_ptr<kit::CheckBox> check;
};

}  // namespace mw
