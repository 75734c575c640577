#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "funds/recharge_model.h"
#include "funds/withdraw_records.h"
#include "kit/ui/button.h"
#include "kit/ui/date_picker.h"
#include "kit/ui/table_view.h"
#include "kit/ui/text_field.h"
#include "kit/widgets/combo_box.h"
#include "kit/widgets/folding_table_view.h"
#include "net/http_client_delegate.h"
#include "net/net_work_client.h"
#include "screen/base_vc.h"
#include "screen/paged_rows.h"

namespace mw {

// The user's recharges (operation 174) or withdrawals (operation 146), one
// screen for both. A status chooser and a date range filter the list; it
// loads page by page (pull down: page 1 again, pull up: the next page) and a
// row opens a fold with the record's details.
//
// A pull-down, a status and a date range each start a new list from page 1,
// whose reply replaces the records; a pull-up's page adds to them. A page
// asked for by a list replaced since is dropped when it comes.
class WithdrawRecordsViewController : public BaseVC,
                                      public HTTPClientDelegate,
                                      public kit::TableViewDataSource,
                                      public kit::TableViewDelegate,
                                      public kit::TextFieldDelegate,
                                      public kit::ComboBoxDelegate {
  public:
    using Record = std::variant<RechargeModel, WithdrawRecords>;

    static constexpr const char* kRechargeOperation = "174";
    static constexpr const char* kWithdrawOperation = "146";
    static constexpr const char* kCellIdentifier = "cellid";
    // The withdrawal chooser's "全部": sent as an empty "type".
    static constexpr std::int32_t kAllWithdrawals = 100;
    static constexpr double kRowHeight = 65;
    static constexpr double kRechargeFoldHeight = 60;
    static constexpr double kWithdrawFoldHeight = 40;
    static constexpr double kPanelHeight = 260;
    static constexpr double kPanelDuration = 0.3;

    ~WithdrawRecordsViewController() override;

    // Input: recharges (YES) or withdrawals, set before the push.
    bool isRecharge = false;

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    void initData();
    void initView();

    // Requests.
    void headerRereshing();
    // Nothing while a page is out.
    void footerRereshing();
    // Sends `page`, which carries it as its tag, and answers the task sent;
    // without a user, the login prompt and nothing sent.
    std::shared_ptr<kit::DataTask> requestData(const PageCursor::Page& page);

    // HTTPClientDelegate.
    void startRequest() override;
    void httpResponseSuccess(NetWorkClient& client, const std::shared_ptr<kit::DataTask>& task,
                             const kit::Json& reply) override;
    void httpResponseFailure(NetWorkClient& client, const std::shared_ptr<kit::DataTask>& task,
                             const kit::Error& error) override;
    void networkError() override;

    // ComboBoxDelegate.
    void didChangeComboBoxValue(kit::ComboBox& comboBox, int selectedIndex) override;

    // TextFieldDelegate.
    void textFieldDidBeginEditing(kit::TextField& textField) override;
    bool textFieldShouldReturn(kit::TextField& textField) override;

    // Table.
    int numberOfSectionsInTableView(kit::TableView& tableView) override;
    int numberOfRowsInSection(kit::TableView& tableView, int section) override;
    std::shared_ptr<kit::TableViewCell> cellForRowAtIndexPath(kit::TableView& tableView,
                                                              const kit::IndexPath& indexPath) override;
    double heightForRowAtIndexPath(kit::TableView& tableView, const kit::IndexPath& indexPath) override;
    double heightForHeaderInSection(kit::TableView& tableView, int section) override;
    double heightForFooterInSection(kit::TableView& tableView, int section) override;
    void didSelectRowAtIndexPath(kit::TableView& tableView, const kit::IndexPath& indexPath) override;

    // Controls.
    void datePickerValueChanged();
    // "确定" (tag 1) or "取消" (tag 2) of the date panel.
    void btnClick(kit::Control& sender);
    // A row's arrow (its tag is the record's index): the record's fold opens.
    void moreBtnClick(kit::Control& sender);
    void backClick();

    // The chooser's items and the status code each sends, in item order.
    std::vector<std::string> dataArr;
    std::vector<std::int32_t> statusCodes;
    std::int32_t keyType = 0;
    PagedRows<Record> list{[this](const PageCursor::Page& page) { return requestData(page); },
                           [this](const kit::Value& reply) { return readPage(reply); }};
    // The date bounds as "yyyy-MM-dd", or empty.
    std::string startTime;
    std::string endTime;
    // The date field being edited: 0 the start, 1 the end.
    std::int32_t currValue = 0;
    // Set once the picker has been turned.
    std::int32_t isTime = 0;
    // The records shown, in server order.
    std::vector<Record>& collectionArrays = list.rows();

    std::shared_ptr<NetWorkClient> requestClient;
    std::shared_ptr<kit::ComboBox> comboBox;
    std::shared_ptr<kit::TextField> startTimeText;
    std::shared_ptr<kit::TextField> endTimeText;
    std::shared_ptr<kit::FoldingTableView> listView;
    std::shared_ptr<kit::View> backView;
    std::shared_ptr<kit::View> timeView;
    std::shared_ptr<kit::DatePicker> datePicker;

  private:
    // The records of a page: recharges under "records", withdrawals under its "page".
    std::optional<std::vector<Record>> readPage(const kit::Value& reply) const;
    // The list emptied, then page 1 asked.
    void reloadFirstPage();
    void slidePanel(bool in);
    // The details under a record's row, `width` wide.
    static std::shared_ptr<kit::View> foldContent(const Record& record, double width);
    std::shared_ptr<kit::Button> panelButton(const std::string& title, int tag, const kit::Rect& frame);
};

}  // namespace mw
