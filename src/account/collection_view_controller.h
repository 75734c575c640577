#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "account/collection.h"
#include "kit/foundation/notification_center.h"
#include "kit/ui/button.h"
#include "kit/ui/table_view.h"
#include "kit/widgets/folding_table_view.h"
#include "net/http_client_delegate.h"
#include "net/net_work_client.h"
#include "screen/paged_rows.h"
#include "screen/plain_view_controller.h"

namespace mw {

// The lender's investments still being repaid, titled "收款中的理财标"
// (operation 42), one per section. A row (or its "more" button) folds open a
// summary of what is receivable, whose tap opens the bid; the row's expand
// button opens a small menu over the list to put the creditor right up for
// transfer or the borrower on the black list. An accepted transfer
// ("FinanceSuccess") reloads the list.
//
// Presented inside its own navigation container: back dismisses it, and it
// pushes what it opens onto that container.
class CollectionViewController : public PlainViewController,
                                 public HTTPClientDelegate,
                                 public kit::TableViewDataSource,
                                 public kit::TableViewDelegate {
  public:
    static constexpr const char* kTitle = "收款中的理财标";
    static constexpr const char* kOperation = "42";
    static constexpr const char* kFinanceSuccess = "FinanceSuccess";
    static constexpr const char* kExpandImage = "financial_expand_normal";
    static constexpr const char* kExpandSelectedImage = "financial_expand_selected";
    static constexpr double kRowHeight = 65;
    static constexpr double kSectionGap = 2;
    static constexpr double kPanelHeight = 135;
    static constexpr double kMenuWidth = 60;
    static constexpr double kMenuButtonHeight = 30;
    // The expand menus lie among the list's own subviews at this index.
    static constexpr std::size_t kMenuIndex = 5;
    // A "more" button's tag is its section plus this.
    static constexpr int kMoreTagBase = 11111;
    // The bid detail opens in this list kind.
    static constexpr std::int64_t kDetailState = 5;

    // One flag for the whole process, as every such list shares it: set, the
    // next expand tap opens a menu; clear, a menu is open and the next tap
    // closes it.
    static inline bool nextTapOpens = true;

    ~CollectionViewController() override;

    void viewDidLoad() override;
    void viewWillDisappear(bool animated) override;
    void initData();
    void initView();
    void initNavigationBar();
    void backClick();

    // Requests: page 1, replacing the list.
    void headerRereshing();
    // The next page, added to the list; no control sends it.
    void footerRereshing();
    // Sends `page`, which carries it as its tag, and answers the task sent.
    std::shared_ptr<kit::DataTask> requestData(const PageCursor::Page& page);
    void updateTable(const kit::Notification& notification);

    // Controls.
    void moreBtnClick(kit::Control& sender);
    void expandBtnClick(kit::Control& sender);
    void transferBtnClick(kit::Control& sender);
    void blacklistBtnClick(kit::Control& sender);
    void tapClick();

    // HTTPClientDelegate.
    void startRequest() override;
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

    // "正常", "转让中", "已转让出"; nothing for any other state.
    static std::optional<std::string> stateText(std::int32_t transferStatus);
    // "账单情况: …": one bill for a term in days or a second bid.
    static std::string billText(const Collection& record);

    PagedRows<Collection> list{[this](const PageCursor::Page& page) { return requestData(page); },
                               [this](const kit::Value& reply) { return readPage(reply); }};
    // The rows in reply order, one section each.
    std::vector<Collection>& dataArrays = list.rows();
    // The reply's "totalNum".
    std::int64_t total = 0;
    // The pages read into the list that shows.
    const PageCursor& cursor = list.cursor();
    // The bid ("%d") whose summary opened last; its tap opens it.
    std::string borrowID;
    std::shared_ptr<kit::FoldingTableView> listView;
    // The expand menu shown, if any.
    std::shared_ptr<kit::View> backview;
    // The expand button tapped last, and the one tapped before it.
    std::weak_ptr<kit::Button> addBtn;
    std::weak_ptr<kit::Button> oldSelectBtn;
    std::shared_ptr<NetWorkClient> requestClient;

  private:
    // The rows of a page, and the total the server counts.
    std::optional<std::vector<Collection>> readPage(const kit::Value& reply);
    void openSummary(const kit::IndexPath& indexPath, const Collection& record);
    std::shared_ptr<kit::View> summaryPanel(const Collection& record);
    std::shared_ptr<kit::Button> menuButton(const std::string& title, int tag, double y,
                                            void (CollectionViewController::*action)(kit::Control&));
    void push(const std::shared_ptr<kit::ViewController>& screen);
};

}  // namespace mw
