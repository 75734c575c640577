#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "kit/foundation/json.h"
#include "kit/net/parameters.h"
#include "kit/ui/table_view.h"
#include "kit/ui/view.h"
#include "kit/widgets/load_more_footer.h"
#include "kit/widgets/refresh_header.h"
#include "net/http_client_delegate.h"
#include "net/net_work_client.h"
#include "net/reply.h"
#include "net/server_settings.h"
#include "screen/banners.h"
#include "screen/data_helper.h"
#include "screen/paged_rows.h"
#include "screen/ui_init_method.h"

namespace mw {

// One page of a paged list in a table without separators, 20 rows a request.
// It loads nothing until asked (headerRefresh, showData), then keeps its rows;
// its pull-down reloads page 1, and once the server reports more than 20 rows
// in all a pull-up asks for the next page while rows are missing, or says
// "没有更多数据" when all are held. A subclass names what to ask for, reads
// the rows and draws the cells.
//
// The pages are counted by a PagedList: every page-1 load starts a new list,
// so of two page-1 loads in flight only the later one is shown, and a further
// page overtaken by a reload adds nothing. One page is out at a time; a page
// of another kind than the list's (changed while it was out) is not shown. A
// refused reply, a failure and a missing network leave the rows and stop the
// indicators without a word, and the next pull-up asks for the same page.
template <class Row>
class PagedListView : public kit::View,
                      public HTTPClientDelegate,
                      public kit::TableViewDataSource,
                      public kit::TableViewDelegate {
  public:
    static constexpr std::int64_t kRowsPerPage = 20;
    static constexpr const char* kPageSize = "20";
    static constexpr const char* kCellIdentifier = "cellStr";
    static constexpr const char* kNoMoreData = "没有更多数据";

    // How long the pull-up's indicator turns once it has sent a request.
    enum class PullUpIndicator {
        // Stops at once; another pull-up may ask for the same page again.
        StopsAtOnce,
        // Until the reply or failure, so no second request can start meanwhile.
        TurnsUntilReply,
    };

    void init() {
        const auto self = this->template sharedAs<PagedListView>();
        mainTableView = UIInitTableView(self, self, self, kit::TableViewStyle::Plain,
                                        kit::TableViewCellSeparatorStyle::None, bounds());
        list_.showIn(mainTableView);
        // The pages sit on their container's blue scroller, which must not show
        // through an empty or short page.
        backgroundColor = kit::Color::whiteColor();
    }

    void describeExtra(kit::Json& out) const override {
        kit::View::describeExtra(out);
        out["totalNum"] = totalNum;
    }

    // An empty page shows the pull-down state and loads page 1; the pull-down
    // is installed in any case.
    void headerRefresh() {
        if (dataArray.empty()) showData();
        installRefreshHeader();
    }
    // The pull-up's action.
    void getMoreData() {
        const auto held = static_cast<std::int64_t>(dataArray.size());
        if (held < totalNum) {
            // While a page is out, its reply stops the indicator.
            list_.more(static_cast<int>(listKind()));
            if (pullUp_ == PullUpIndicator::TurnsUntilReply && list_.cursor().isLoading()) return;
        } else if (held == totalNum) {
            showTextBanner(kNoMoreData);
        }
        if (auto footer = kit::LoadMoreFooter::of(*mainTableView)) footer->endRefreshing();
    }

    // HTTPClientDelegate.
    void httpResponseSuccess(NetWorkClient&, const std::shared_ptr<kit::DataTask>& task,
                             const kit::Json& reply) override {
        // The list shows another kind than the one the page was asked for.
        if (const auto page = list_.pageOf(task); page && page->kind != listKind()) {
            list_.broughtNothing(*page);
            hiddenRefreshView();
            return;
        }
        // A refused page draws the rows it leaves; any reply, even one
        // overtaken by a reload, stops the indicators.
        if (list_.take(task, kit::Value(reply)).refused()) drawRows();
        hiddenRefreshView();
    }
    // A failure leaves the rows and says nothing: the list ends the indicators.
    void httpResponseFailure(NetWorkClient&, const std::shared_ptr<kit::DataTask>& task,
                             const kit::Error& error) override {
        list_.failed(task, error);
    }

    // Table: one section of the rows; a tap only deselects.
    int numberOfRowsInSection(kit::TableView&, int) override { return static_cast<int>(dataArray.size()); }
    void didSelectRowAtIndexPath(kit::TableView& table, const kit::IndexPath& indexPath) override {
        table.deselectRowAtIndexPath(indexPath, true);
    }

    std::shared_ptr<kit::TableView> mainTableView;
    std::shared_ptr<NetWorkClient> requestClient;
    // The total the server last reported with rows; 0 before.
    std::int64_t totalNum = 0;

    // Which page the next pull-up asks for, and whether one is out.
    const PageCursor& pageCursor() const { return list_.cursor(); }

  protected:
    // `emptyReplySaysNoMore`: a reply without rows shows "没有更多数据".
    PagedListView(const kit::Rect& frame, PullUpIndicator pullUp, bool emptyReplySaysNoMore)
        : kit::View(frame),
          pullUp_(pullUp),
          list_(
              [this](const PageCursor::Page& page) { return getNetData(page); },
              [this](const kit::Value& reply) { return readPage(reply); }, {},
              {.emptyPageWords = emptyReplySaysNoMore ? kNoMoreData : "", .redraw = [this] { drawRows(); }}) {
    }

    // An empty page shows the pull-down state and loads page 1.
    void showData() {
        if (!dataArray.empty()) return;
        // The header goes in first, so that it has a state to show; the state
        // alone runs nothing, the load is started here.
        installRefreshHeader();
        kit::RefreshHeader::of(*mainTableView)->beginRefreshing();
        loadFirstPage();
    }
    // Page 1 of the list's kind: the pull-down's action, which gives up the
    // pages still out.
    void loadFirstPage() { list_.pull(static_cast<int>(listKind())); }

    // The row drawn at `index`; nothing outside the rows held.
    const Row* rowAt(int index) const { return list_.at(index); }

    // The kind the list shows now; replies of another are not shown.
    virtual std::int64_t listKind() const = 0;
    // What to send for `page` of the list's kind; nothing when there is
    // nothing to send (nobody logged in).
    virtual std::optional<kit::Parameters> parametersOf(std::int64_t page) const = 0;
    // The rows of `reply`, an accepted page of the list's kind.
    virtual std::vector<Row> rowsOfPage(const kit::Value& reply) const = 0;

  private:
    void installRefreshHeader() {
        if (kit::RefreshHeader::of(*mainTableView)) return;
        // The pull reads the list's kind at the time of the pull.
        kit::RefreshHeader::attach(*mainTableView, this->template sharedAs<PagedListView>(),
                                   &PagedListView::loadFirstPage);
    }
    // Sends `page`; nothing when nobody is logged in or there is no network.
    std::shared_ptr<kit::DataTask> getNetData(const PageCursor::Page& page) {
        auto parameters = parametersOf(page.number);
        // Nobody logged in: no request for an empty id.
        if (!parameters) return nullptr;
        if (!requestClient) {
            requestClient = kit::make<NetWorkClient>();
            requestClient->delegate =
                std::static_pointer_cast<HTTPClientDelegate>(this->template sharedAs<PagedListView>());
        }
        return requestClient->requestGet(kServicePath, *parameters, PageCursor::tag(page));
    }
    std::optional<std::vector<Row>> readPage(const kit::Value& reply) {
        totalNum = replyInteger(reply["totalNum"]);
        return rowsOfPage(reply);
    }
    void drawRows() {
        if (totalNum < kRowsPerPage) DataHelper::setExtraCellLineHidden(mainTableView);
        mainTableView->reloadData();
    }
    // Installs the pull-up once more than a page's rows exist; stops both indicators.
    void hiddenRefreshView() {
        if (!mainTableView) return;
        if (totalNum > kRowsPerPage && !kit::LoadMoreFooter::of(*mainTableView))
            kit::LoadMoreFooter::attach(*mainTableView, this->template sharedAs<PagedListView>(),
                                        &PagedListView::getMoreData);
        list_.endRefreshing();
    }

    PullUpIndicator pullUp_;
    PagedRows<Row> list_;

  public:
    // The rows in reply order.
    std::vector<Row>& dataArray = list_.rows();
};

}  // namespace mw
