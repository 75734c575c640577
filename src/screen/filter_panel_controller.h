#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "common/is_iphone_device.h"
#include "kit/ui/button.h"
#include "kit/widgets/check_box.h"
#include "kit/widgets/expandable_table_view.h"
#include "net/http_client_delegate.h"
#include "net/net_work_client.h"
#include "screen/plain_view_controller.h"
#include "screen/screen_model.h"

namespace mw {

// A list's filter panel, "筛选条件": groups that open into check-box options,
// one option at most per group, the last group being the loan products the
// server lists. "确定" remembers the choice under the panel's key (only when
// something is chosen) and posts the panel's notification with one text per
// group — the option's number ("0" for none), and for the products the id
// (empty for none) — followed by the panel's extra texts. "清空" only empties
// the working choice. Nothing shows until the products have arrived.
//
// An option's tag is its group's section × 100 + its number in the group, so
// every product, however many the server lists, belongs to the product group.
// The panels differ in their fixed groups, key and notification (given to the
// constructor) and in where the two buttons sit (`buildViews`).
class FilterPanelController : public PlainViewController,
                              public kit::TableViewDataSource,
                              public kit::ExpandableTableViewDelegate,
                              public kit::CheckBoxDelegate,
                              public HTTPClientDelegate {
  public:
    // The tag of the products request.
    static constexpr int kRequestProducts = 162;

    ~FilterPanelController() override;

    void viewDidLoad() override;
    virtual void initData();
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
    // The texts last posted by "确定".
    std::vector<std::string> screenDataArr;
    // The product ids, in reply order.
    std::vector<std::string> prodIdArr;
    // "借款类型" and then the product names, in reply order.
    std::vector<std::string> prodNameArr;
    // Per group, its title and then its options' texts.
    std::vector<std::vector<std::string>> contents;
    // The inset the list and the buttons are placed from; grown on the larger
    // phones when the views are built.
    double leftMargin = 0;
    // The phone's model name, which decides how much the inset grows (the
    // device's own by default; tests put another in).
    std::function<std::string()> deviceString = [] { return IsiPhoneDevice::deviceString(); };

    std::shared_ptr<kit::ExpandableTableView> tableView;
    std::shared_ptr<kit::Button> emptyBtn;
    std::shared_ptr<kit::Button> SureBtn;
    // The check box made last.
    std::shared_ptr<kit::CheckBox> check;

    // Made on first use, with the panel as its delegate.
    std::shared_ptr<NetWorkClient> requestClient();

  protected:
    // `fixedGroups` are the groups before the products, each its title and
    // then its options.
    FilterPanelController(std::string storageKey, std::string notification,
                          std::vector<std::vector<std::string>> fixedGroups, double leftMargin);

    // Places the list (through makeTable) and the two buttons once the
    // products have arrived and the inset is final.
    virtual void buildViews(double width, double height) = 0;
    // Texts posted after the groups' own.
    virtual std::vector<std::string> extraScreenTexts() const { return {}; }

    void makeTable(const kit::Rect& frame);
    // The two buttons, with the panel as their target.
    void connectButtons(std::shared_ptr<kit::Button> empty, std::shared_ptr<kit::Button> sure);
    // The section of the group an option's tag belongs to; none for a tag no
    // option has.
    std::optional<int> groupOfTag(std::int64_t tag) const;
    int productSection() const { return static_cast<int>(fixedGroups_.size()); }

  private:
    std::string storageKey_;
    std::string notification_;
    std::vector<std::vector<std::string>> fixedGroups_;
    std::shared_ptr<NetWorkClient> requestClient_;
};

}  // namespace mw
