#pragma once

#include <memory>
#include <string>
#include <vector>

#include "borrow/application_requirements_view_controller.h"
#include "borrow/loan_type.h"
#include "common/cached_page_reader.h"
#include "kit/ui/table_view.h"
#include "kit/widgets/folding_table_view.h"
#include "net/http_client_delegate.h"
#include "net/net_work_client.h"
#include "screen/paged_list.h"
#include "screen/plain_view_controller.h"

namespace kit {
class Control;
}

namespace mw {

// The borrower's way into the loan products (operation 18): one card per
// product; a card opens the product's credit line, its arrow unfolds who may
// apply and the amounts. The last good reply is kept in a file directly in
// the caches folder and shown when the server cannot be reached. Its bar
// holds the menu button, not a way back: it is the root of its chain.
class LoanViewController : public PlainViewController,
                           public HTTPClientDelegate,
                           public kit::TableViewDataSource,
                           public kit::TableViewDelegate {
  public:
    static constexpr const char* kOperation = "18";
    // The strip left free under the list.
    static constexpr double kBottomStrip = 40;

    ~LoanViewController() override;

    // The products' request as it goes out, before signing; it names the cache.
    static kit::Parameters productListParameters();

    void viewDidLoad() override;
    void viewWillDisappear(bool animated) override;
    void initData();
    void initView();
    void initNavigationBar();

    void headerRereshing();
    // Sends the products' `page`, which carries it as its tag, and answers
    // the task sent.
    std::shared_ptr<kit::DataTask> requestData(const PageCursor::Page& page);
    // A reply from the server, or the cached one (isCache), into rows.
    void processData(const kit::Json& reply, bool isCache);
    // Reads the cached reply off the main loop and shows it unless the
    // server's has shown meanwhile; a missing or unreadable file is no cache.
    void readCache();
    // A card's arrow: the product's conditions unfold under its card.
    void expanBtnClick(kit::Control& sender);
    // The menu button: the side menu opens.
    void leftClick();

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

    // One product per section, in reply order.
    std::vector<std::shared_ptr<LoanType>> collectionArrays;
    std::shared_ptr<kit::FoldingTableView> tableView;
    // The panel unfolded last; replaced on every unfold.
    std::shared_ptr<ApplicationRequirementsViewController> ApplicationRequirementsView;
    // The cache file's name (no folder), set as each request goes out.
    std::string loanFileName;
    std::shared_ptr<NetWorkClient> requestClient;

  private:
    std::shared_ptr<NetWorkClient> client();
    std::shared_ptr<LoanType> productAt(int section) const;

    // A pull-down gives up the load out before it asks again.
    PagedList list{[this](const PageCursor::Page& page) { return requestData(page); }};
    CachedPageReader cachedPage_;
};

}  // namespace mw
