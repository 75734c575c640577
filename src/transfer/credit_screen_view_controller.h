#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/is_iphone_device.h"
#include "home/screen_model.h"
#include "kit/ui/button.h"
#include "kit/ui/view_controller.h"
#include "kit/widgets/check_box.h"
#include "kit/widgets/expandable_table_view.h"
#include "net/http_client_delegate.h"
#include "net/net_work_client.h"

namespace mw {

// The transfer market's filter, "筛选条件". Three groups open into their
// options (rate band, principal still to be collected, and the loan products
// the server lists), one option at most per group. "确定" remembers the
// choice under "ScreenList2" (only when something is chosen) and posts
// "screen2" with three texts: the rate band, the principal band ("0" for
// none) and the product id (empty for none). "清空" only empties the working
// choice. Nothing shows until the products have arrived.
//
// An option's tag is its group's section × 100 + its number in the group, so
// every product, however many the server lists, belongs to the product group.
class CreditScreenViewController : public kit::ViewController,
                                   public kit::TableViewDataSource,
                                   public kit::ExpandableTableViewDelegate,
                                   public kit::CheckBoxDelegate,
                                   public HTTPClientDelegate {
  public:
    // Where the confirmed choice is remembered between filters.
    static constexpr const char* kScreenListKey = "ScreenList2";
    // Posted by "确定"; its object is screenDataArr, a std::vector<std::string>.
    static constexpr const char* kScreenNotification = "screen2";
    // The tag of the products request.
    static constexpr int kRequestProducts = 162;
    // Sections of the table: the three groups, an empty spacer row and the
    // row holding the two buttons.
    enum Section { kRate, kPrincipal, kProduct, kSpacer, kButtons };

    ~CreditScreenViewController() override;

    void viewDidLoad() override;
    void initData();
    void requestData();
    void initView();
    void initNavigationBar();

    void startRequest() override {}
    void httpResponseSuccess(NetWorkClient& client, const std::shared_ptr<kit::DataTask>& task,
                             const kit::Json& reply) override;
    void httpResponseFailure(NetWorkClient& client, const std::shared_ptr<kit::DataTask>& task,
                             const kit::Error& error) override;
    void networkError() override;

    int numberOfSectionsInTableView(kit::TableView& tableView) override;
    int numberOfRowsInSection(kit::TableView& tableView, int section) override;
    std::shared_ptr<kit::TableViewCell> cellForRowAtIndexPath(kit::TableView& tableView,
                                                              const kit::IndexPath& indexPath) override;
    int numberOfSubRowsAtIndexPath(kit::ExpandableTableView& tableView,
                                   const kit::IndexPath& indexPath) override;
    std::shared_ptr<kit::TableViewCell> cellForSubRowAtIndexPath(kit::ExpandableTableView& tableView,
                                                                 const kit::IndexPath& indexPath,
                                                                 int subRow) override;

    void didSelectedCheckBox(kit::CheckBox& checkBox, bool checked) override;
    void emptyBtnClick();
    void SureBtnClick();

    // The working choice, at most one record per group.
    std::vector<ScreenModel> ScreenArr;
    // The three texts last posted with "screen2".
    std::vector<std::string> screenDataArr;
    // The product ids, in reply order.
    std::vector<std::string> prodIdArr;
    // "借款类型" and then the product names, in reply order.
    std::vector<std::string> prodNameArr;
    // Per group, its title and then its options' texts.
    std::vector<std::vector<std::string>> contents;
    // The inset the list and the buttons are placed from; grown on the larger
    // phones when the views are built. The market sets nothing, so the screen
    // starts from an inset that keeps "清空" (25 left of it) on the screen.
    double leftMargin = 30;
    // The phone's model name (the device's own by default; tests put another in).
    std::function<std::string()> deviceString = [] { return IsiPhoneDevice::deviceString(); };

    std::shared_ptr<kit::ExpandableTableView> tableView;
    std::shared_ptr<kit::Button> emptyBtn;
    std::shared_ptr<kit::Button> SureBtn;
    // The check box made last.
    std::shared_ptr<kit::CheckBox> check;

    // Made on first use, with the screen as its delegate.
    std::shared_ptr<NetWorkClient> requestClient();

  private:
    // The group an option's tag belongs to; none for a tag no group has.
    std::optional<int> groupOfTag(std::int64_t tag) const;
    std::shared_ptr<kit::TableViewCell> buttonsCell(kit::TableView& table);
    std::shared_ptr<NetWorkClient> requestClient_;
};

}  // namespace mw
