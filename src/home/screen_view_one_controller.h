#pragma once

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

// The investment list's filter panel, shown as the right-hand menu of a
// side-menu container with its left `leftMargin` points left free. Four
// groups open into their options (rate, amount, subscription progress, and
// the loan types the server lists), one option at most per group. "确定"
// remembers the selection under "ScreenList1" and posts "screen1" with the
// five texts the list filters by; "清空" only empties the selection. Nothing
// shows until the loan types have arrived.
class ScreenViewOneController : public kit::ViewController,
                                public kit::TableViewDataSource,
                                public kit::ExpandableTableViewDelegate,
                                public kit::CheckBoxDelegate,
                                public HTTPClientDelegate {
  public:
    // Where the selection is remembered between openings.
    static constexpr const char* kScreenListKey = "ScreenList1";
    // Posted by "确定"; its object is screenDataArr, a std::vector<std::string>.
    static constexpr const char* kScreenNotification = "screen1";
    // The tag of the loan-type request.
    static constexpr int kRequestProducts = 162;

    ~ScreenViewOneController() override;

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

    // The current selection, at most one record per group.
    std::vector<ScreenModel> ScreenArr;
    // The five texts last posted with "screen1".
    std::vector<std::string> screenDataArr;
    // "借款类型" and then the loan-type names, in reply order.
    std::vector<std::string> prodNameArr;
    // The loan-type ids, in the same order (without the heading).
    std::vector<std::string> prodIdArr;
    // Per group, its title and then its options' texts.
    std::vector<std::vector<std::string>> contents;
    // The width left free at the left edge; set by the opener, grown on the
    // larger phones when the views are built.
    double leftMargin = 0;
    // The list's filter when the panel opened.
    std::vector<std::string> oldScreenArr;
    // The phone's model name, which decides how much the margin grows (the
    // device's own by default; tests put another in).
    std::function<std::string()> deviceString = [] { return IsiPhoneDevice::deviceString(); };

    std::shared_ptr<kit::ExpandableTableView> tableView;
    std::shared_ptr<kit::Button> emptyBtn;
    std::shared_ptr<kit::Button> SureBtn;
    // The check box made last.
    std::shared_ptr<kit::CheckBox> check;
    // The fifth posted text.
    std::string timeStr;

    // Made on first use, with the panel as its delegate.
    std::shared_ptr<NetWorkClient> client();

  private:
    // The section of the group an option's tag belongs to; none for a tag no
    // option has.
    std::optional<int> groupOfTag(std::int64_t tag) const;
    std::shared_ptr<NetWorkClient> requestClient_;
};

}  // namespace mw
