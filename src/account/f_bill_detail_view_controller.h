#pragma once

#include <array>
#include <memory>
#include <optional>
#include <string>

#include "kit/foundation/json.h"
#include "kit/ui/label.h"
#include "kit/ui/scroll_view.h"
#include "kit/ui/table_view.h"
#include "net/http_client_delegate.h"
#include "net/net_work_client.h"
#include "screen/plain_view_controller.h"

namespace mw {

// "账单详情": one of the lender's bills as a statement (operation 36): its
// title, a greeting by name, the platform's thanks and hotline, a fixed
// notice, and three rows leading to the current period, the loan behind the
// bill and the payments received on it. The rows hand on the bill id of the
// reply; until one has come (or when the bill list gave no identifier, and
// nothing is asked) they open nothing and say so.
class FBillDetailViewController : public PlainViewController,
                                  public HTTPClientDelegate,
                                  public kit::TableViewDataSource,
                                  public kit::TableViewDelegate {
  public:
    static constexpr const char* kOperation = "36";
    static constexpr int kLoadBill = 36;
    static constexpr double kContentHeight = 510;
    static constexpr double kSectionGap = 3;
    static constexpr double kRowHeight = 35;
    static constexpr const char* kCellIdentifier = "cellid1";
    static constexpr const char* kNoBillMessage = "系统异常，给您带来的不便敬请谅解";
    static constexpr const char* kNotice =
        "     "
        "尊敬的客户,为确保您还款准确,"
        "请您仔细阅读下面需还款明细栏目中各账户本期应还款金额及本期最低还款额等信息";

    ~FBillDetailViewController() override;

    void viewDidLoad() override;
    void viewWillDisappear(bool animated) override;
    void initData();
    void initView();
    void initNavigationBar();
    // Without a user, the login prompt; without a bill identifier, nothing.
    void requestData();
    void backClick();

    // Input, set by the bill list before the view loads: the bill, sent as "billId".
    std::string sign;
    // The name the greeting starts with.
    std::string NameStr;
    // The bill id of the reply, handed on by the rows; none until a successful reply.
    std::optional<std::string> billId;
    std::array<std::string, 3> rowTitles;

    std::shared_ptr<kit::ScrollView> scrollView;
    std::shared_ptr<kit::Label> billTitleLabel;
    std::shared_ptr<kit::Label> nameLabel;
    std::shared_ptr<kit::Label> introductionLabel;
    std::shared_ptr<kit::Label> infoLabel;
    std::shared_ptr<kit::TableView> listView;
    std::shared_ptr<kit::Label> billIdLabel;
    std::shared_ptr<kit::Label> billdateLabel;
    std::shared_ptr<kit::Label> webLabel;
    std::shared_ptr<kit::Label> hotLine;
    std::shared_ptr<NetWorkClient> requestClient;

    // HTTPClientDelegate.
    void httpResponseSuccess(NetWorkClient& client, const std::shared_ptr<kit::DataTask>& task,
                             const kit::Json& reply) override;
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

  private:
    NetWorkClient& client();
};

}  // namespace mw
