#pragma once

#include <memory>

#include "borrow/review_integral_detail.h"
#include "kit/ui/button.h"
#include "kit/ui/table_view.h"
#include "kit/widgets/check_box.h"
#include "net/http_client_delegate.h"
#include "net/net_work_client.h"
#include "screen/paged_rows.h"
#include "screen/plain_view_controller.h"

namespace mw {

// "选择审核科目": the audit subjects an over-limit application can be
// documented with (operation 123). The borrower ticks any of them; "确  定"
// posts the ticked records themselves, in list order, as "selected" and goes
// back. The back item goes back without posting, so the opener keeps its list.
//
// Ticks live in the loaded records only: every load, also a pull-down,
// rebuilds the list with nothing ticked.
class AuditSubjectViewController : public PlainViewController,
                                   public HTTPClientDelegate,
                                   public kit::TableViewDataSource,
                                   public kit::TableViewDelegate,
                                   public kit::CheckBoxDelegate {
  public:
    static constexpr const char* kOperation = "123";
    static constexpr const char* kUncheckedImage = "checkbox2_unchecked";
    static constexpr const char* kCheckedImage = "checkbox2_checked";
    static constexpr double kBottomBarHeight = 44;
    static constexpr double kRowHeight = 70;

    ~AuditSubjectViewController() override;

    void viewDidLoad() override;
    void viewWillDisappear(bool animated) override;
    void initData();
    void initView();
    void initNavigationBar();

    void headerRereshing();
    // Sends the list's `page`, which carries it as its tag, and answers the
    // task sent; without a user, the login prompt and nothing sent.
    std::shared_ptr<kit::DataTask> requestData(const PageCursor::Page& page);
    // "确  定".
    void sureClick();
    void backClick();

    // HTTPClientDelegate.
    void startRequest() override {}
    void httpResponseSuccess(NetWorkClient& client, const std::shared_ptr<kit::DataTask>& task,
                             const kit::Json& reply) override;
    void httpResponseFailure(NetWorkClient& client, const std::shared_ptr<kit::DataTask>& task,
                             const kit::Error& error) override;
    void networkError() override;

    // Table.
    int numberOfSectionsInTableView(kit::TableView& tableView) override;
    int numberOfRowsInSection(kit::TableView& tableView, int section) override;
    std::shared_ptr<kit::TableViewCell> cellForRowAtIndexPath(kit::TableView& tableView,
                                                              const kit::IndexPath& indexPath) override;
    double heightForRowAtIndexPath(kit::TableView& tableView, const kit::IndexPath& indexPath) override;
    double heightForHeaderInSection(kit::TableView& tableView, int section) override;
    double heightForFooterInSection(kit::TableView& tableView, int section) override;
    void didSelectRowAtIndexPath(kit::TableView& tableView, const kit::IndexPath& indexPath) override;

    // kit::CheckBoxDelegate: a row's box, tagged with its section.
    void didSelectedCheckBox(kit::CheckBox& checkBox, bool checked) override;

  private:
    std::shared_ptr<NetWorkClient> client();
    std::shared_ptr<ReviewIntegralDetail> subjectAt(int section) const;

    // A pull-down gives up the load out before it asks again; page 1, the
    // only one asked for, rebuilds the list with nothing ticked.
    PagedRows<std::shared_ptr<ReviewIntegralDetail>> list{
        [this](const PageCursor::Page& page) { return requestData(page); },
        [](const kit::Value& reply) { return ReviewIntegralDetail::fromSubjectReply(reply); }};

  public:
    // The subjects as loaded, in the server's order.
    ReviewIntegralDetail::List& dataArrays = list.rows();
    // The ticked subjects as the last confirmation collected them.
    ReviewIntegralDetail::List checkArrays;
    std::shared_ptr<kit::TableView> tableView;
    std::shared_ptr<kit::Button> sureBtn;
    std::shared_ptr<NetWorkClient> requestClient;
};

}  // namespace mw
