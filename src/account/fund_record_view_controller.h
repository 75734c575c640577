#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "account/fund_record.h"
#include "common/month_sections.h"
#include "kit/ui/date_picker.h"
#include "kit/ui/table_view.h"
#include "kit/ui/text_field.h"
#include "kit/widgets/combo_box.h"
#include "net/http_client_delegate.h"
#include "net/net_work_client.h"
#include "screen/paged_rows.h"
#include "screen/plain_view_controller.h"

namespace mw {

// The user's fund records, titled "资金记录", from operation 97 page by page,
// one table section per month ("yyyy年MM月") in the order the months were
// first met. Pull-down loads page 1 again, pull-up appends the next page.
// It is presented as the root of a navigation container of its own, and its
// back item closes that container.
//
// A purpose and a date range travel with every request. The date panel and
// the type chooser that would set them are not built; their handlers are.
//
// A pull-down and the date panel's confirm start a new list from page 1,
// whose reply replaces the records and the months; a pull-up's page adds to
// them. Records without a time show under a heading of their own, the empty
// text.
class FundRecordViewController : public PlainViewController,
                                 public HTTPClientDelegate,
                                 public kit::TableViewDataSource,
                                 public kit::TableViewDelegate,
                                 public kit::TextFieldDelegate,
                                 public kit::ComboBoxDelegate {
  public:
    static constexpr const char* kOperation = "97";
    // The kinds of page request.
    static constexpr int kPullDown = 1;
    static constexpr int kPullUp = 2;
    // The date panel's confirm.
    static constexpr int kFilter = 3;
    static constexpr int kStartFieldTag = 1000;
    static constexpr int kConfirmTag = 1;
    static constexpr double kHeaderHeight = 30;
    static constexpr double kFooterHeight = 10;
    static constexpr double kRowHeight = 65;
    static constexpr double kPanelHeight = 260;
    static constexpr double kPanelDuration = 0.3;

    ~FundRecordViewController() override;

    void viewDidLoad() override;
    void viewWillDisappear(bool animated) override;
    void initData();
    void initView();
    void initNavigationBar();

    // Requests.
    void headerRereshing();
    // Nothing while a page is out.
    void footerRereshing();
    // Sends `page`, which carries it as its tag, and answers the task sent;
    // without a user, the login prompt and nothing sent.
    std::shared_ptr<kit::DataTask> requestData(const PageCursor::Page& page);

    // HTTPClientDelegate.
    void httpResponseSuccess(NetWorkClient& client, const std::shared_ptr<kit::DataTask>& task,
                             const kit::Json& reply) override;
    void httpResponseFailure(NetWorkClient& client, const std::shared_ptr<kit::DataTask>& task,
                             const kit::Error& error) override;
    void networkError() override;

    // Table.
    int numberOfSectionsInTableView(kit::TableView& tableView) override;
    std::optional<std::string> titleForHeaderInSection(kit::TableView& tableView, int section) override;
    int numberOfRowsInSection(kit::TableView& tableView, int section) override;
    std::shared_ptr<kit::TableViewCell> cellForRowAtIndexPath(kit::TableView& tableView,
                                                              const kit::IndexPath& indexPath) override;
    double heightForRowAtIndexPath(kit::TableView& tableView, const kit::IndexPath& indexPath) override;
    double heightForHeaderInSection(kit::TableView& tableView, int section) override;
    double heightForFooterInSection(kit::TableView& tableView, int section) override;
    void didSelectRowAtIndexPath(kit::TableView& tableView, const kit::IndexPath& indexPath) override;

    // The date panel and the chooser (no control sends these).
    // A date field (tag kStartFieldTag for the start): no keyboard; the panel shows.
    void textFieldDidBeginEditing(kit::TextField& textField) override;
    // The picker's day becomes the date being edited.
    void datePickerValueChanged(const kit::DatePicker& sender);
    // A panel button; the confirm (kConfirmTag) fills the edited date (today
    // when the picker was never turned), empties the records and asks page 1
    // again. The panel hides after any button.
    void btnClick(kit::Control& sender);
    // Slides `panel` in (willHidden false) or out, dimming the page behind it
    // and stopping the table's scrolling while it shows.
    void ViewAnimation(const std::shared_ptr<kit::View>& panel, bool willHidden);
    void didChangeComboBoxValue(kit::ComboBox& comboBox, int selectedIndex) override;

    void backClick();

    PagedRows<FundRecord> list{[this](const PageCursor::Page& page) { return requestData(page); },
                               [this](const kit::Value& reply) { return readPage(reply); },
                               {},
                               {.emptyPageWords = {}, .redraw = [this] { showRecords(); }}};
    // Every record loaded since the last pull-down, in reply order.
    std::vector<FundRecord>& dataArrays = list.rows();
    // The month titles and the rows under each; the records without a time
    // under the empty title.
    MonthSections<FundRecord> sections{[](const FundRecord& record) { return record.time1; }, std::string()};
    // The reply's "totalCount" (read, not used to stop paging).
    std::int64_t total = 0;
    std::int64_t searchType = 0;
    // The date range, "yyyy-MM-dd", sent as "startTime" and "lastTime".
    std::string startTime;
    std::string endTime;
    // The date the panel edits: 0 the start, 1 the end.
    std::int32_t currValue = 0;
    // Set once the picker has been turned.
    std::int32_t isTime = 0;
    // The type filter sent as "purpose".
    std::string purposeStr;

    std::shared_ptr<kit::TableView> listView;
    std::shared_ptr<NetWorkClient> requestClient;
    // The filter controls: never built.
    std::shared_ptr<kit::ComboBox> comboBox;
    std::shared_ptr<kit::TextField> textfield;
    std::shared_ptr<kit::DatePicker> datePicker;
    std::shared_ptr<kit::View> backView;
    std::shared_ptr<kit::View> timeView;
    std::shared_ptr<kit::TextField> startTimeText;
    std::shared_ptr<kit::TextField> endTimeText;

  private:
    NetWorkClient& client();
    // The records of a page, and the total the server counts.
    std::optional<std::vector<FundRecord>> readPage(const kit::Value& reply);
    // The records held, under their months.
    void showRecords();
};

}  // namespace mw
