#pragma once

#include <memory>

#include "kit/ui/switch.h"
#include "kit/ui/table_view.h"
#include "screen/plain_view_controller.h"

namespace mw {

// "手机密码": the passwords kept on the phone side of the account. The first
// row opens the deal-password screen (set or change, by the current user's
// flag); the second row's gesture switch is only shown. Presented in a
// container of its own; its back button dismisses it.
class MobilePassWordViewController : public PlainViewController,
                                     public kit::TableViewDataSource,
                                     public kit::TableViewDelegate {
  public:
    static constexpr int kDealPasswordSection = 0;
    static constexpr int kGestureSection = 1;

    ~MobilePassWordViewController() override;

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

    void initData() {}
    void initView();
    void initNavigationBar();
    void backClick();

    std::shared_ptr<kit::TableView> tableView;
    // The gesture row's switch: neither set nor read.
    std::shared_ptr<kit::Switch> switchView;

    // kit::TableViewDataSource / kit::TableViewDelegate.
    int numberOfSectionsInTableView(kit::TableView& tableView) override;
    int numberOfRowsInSection(kit::TableView& tableView, int section) override;
    std::shared_ptr<kit::TableViewCell> cellForRowAtIndexPath(kit::TableView& tableView,
                                                              const kit::IndexPath& indexPath) override;
    double heightForHeaderInSection(kit::TableView& tableView, int section) override;
    void didSelectRowAtIndexPath(kit::TableView& tableView, const kit::IndexPath& indexPath) override;
};

}  // namespace mw
