#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "invest/borrowing_details_view_controller.h"
#include "kit/foundation/json.h"
#include "kit/ui/bar_button_item.h"
#include "kit/ui/image.h"
#include "kit/ui/navigation_controller.h"
#include "kit/ui/navigation_item.h"
#include "kit/ui/table_view.h"
#include "kit/widgets/load_more_footer.h"
#include "kit/widgets/refresh_header.h"
#include "net/http_client_delegate.h"
#include "net/net_work_client.h"
#include "net/reply.h"
#include "screen/banners.h"
#include "screen/framed_form_look.h"
#include "screen/paged_rows.h"
#include "screen/plain_view_controller.h"
#include "screen/re_login.h"
#include "screen/theme.h"
#include "screen/user_list_page.h"
#include "user/current_user.h"
#include "user/user_info.h"

namespace mw {

// A list of the lender's bids from one operation of the user's lists, one
// per section, each row opening its bid. The lender's tenders and the bids
// waiting to be fully subscribed are this list over their own record and row.
//
// Presented inside its own navigation container: back dismisses it, and a
// row pushes its bid onto that container. A refused page keeps the rows and
// tells the server's words; a page that could not be sent says "无可用网络".
template <class Row, class Cell>
class BidSectionsViewController : public PlainViewController,
                                  public HTTPClientDelegate,
                                  public kit::TableViewDataSource,
                                  public kit::TableViewDelegate {
  public:
    static constexpr const char* kCellIdentifier = "cellid";
    static constexpr double kRowHeight = 60;
    static constexpr double kSectionGap = 2;

    void viewDidLoad() override {
        PlainViewController::viewDidLoad();
        initData();
        initView();
    }
    void viewWillDisappear(bool animated) override {
        PlainViewController::viewWillDisappear(animated);
        if (requestClient) requestClient->cancel();
    }
    void initData() { list.rows().clear(); }
    void initView() {
        initNavigationBar();
        const auto self = this->template sharedAs<BidSectionsViewController>();
        const auto page = view();
        page->backgroundColor = kPageBackground;
        listView = kit::make<kit::TableView>(kit::Rect(0, 0, page->bounds().width(), page->bounds().height()),
                                             kit::TableViewStyle::Grouped);
        listView->setDataSource(std::static_pointer_cast<kit::TableViewDataSource>(self));
        listView->setDelegate(std::static_pointer_cast<kit::TableViewDelegate>(self));
        page->addSubview(listView);
        list.showIn(listView);
        kit::RefreshHeader::attach(*listView, self, &BidSectionsViewController::headerRereshing);
        headerRereshing();
        if (hasPullUp())
            kit::LoadMoreFooter::attach(*listView, self, &BidSectionsViewController::footerRereshing);
    }
    void initNavigationBar() {
        setTitle(title());
        if (auto navigation = navigationController()) dressAccountBar(*navigation->navigationBar());
        auto back =
            kit::make<kit::BarButtonItem>(kit::Image::named("nav_back"), kit::BarButtonItemStyle::Done);
        back->tintColor = kit::Color::whiteColor();
        back->setTargetAction(this->template sharedAs<BidSectionsViewController>(),
                              &BidSectionsViewController::backClick);
        navigationItem()->setLeftBarButtonItem(back);
    }
    void backClick() { dismissViewController(true); }

    // The first page, replacing the list.
    virtual void headerRereshing() = 0;
    // The page after the last one read.
    virtual void footerRereshing() = 0;

    // HTTPClientDelegate.
    void httpResponseSuccess(NetWorkClient&, const std::shared_ptr<kit::DataTask>& task,
                             const kit::Json& reply) override {
        const kit::Value answer(reply);
        if (list.take(task, answer).refused()) showErrorBanner(replyMessage(answer));
    }
    void httpResponseFailure(NetWorkClient&, const std::shared_ptr<kit::DataTask>& task,
                             const kit::Error& error) override {
        list.failed(task, error);
    }
    void networkError() override { showErrorBanner("无可用网络"); }

    // Table.
    int numberOfSectionsInTableView(kit::TableView&) override { return static_cast<int>(list.rows().size()); }
    int numberOfRowsInSection(kit::TableView&, int) override { return 1; }
    double heightForRowAtIndexPath(kit::TableView&, const kit::IndexPath&) override { return kRowHeight; }
    double heightForHeaderInSection(kit::TableView&, int) override { return kSectionGap; }
    double heightForFooterInSection(kit::TableView&, int) override { return kSectionGap; }
    std::shared_ptr<kit::TableViewCell> cellForRowAtIndexPath(kit::TableView& table,
                                                              const kit::IndexPath& indexPath) override {
        auto cell = std::dynamic_pointer_cast<Cell>(table.dequeueReusableCell(kCellIdentifier));
        if (!cell) cell = kit::make<Cell>(kit::TableViewCellStyle::Default, kCellIdentifier);
        cell->accessoryType = kit::TableViewCellAccessoryType::DisclosureIndicator;
        if (const Row* row = list.at(indexPath.section)) fillCell(*cell, *row);
        return cell;
    }
    void didSelectRowAtIndexPath(kit::TableView& table, const kit::IndexPath& indexPath) override {
        table.deselectRowAtIndexPath(indexPath, true);
        const Row* row = list.at(indexPath.section);
        if (!row) return;
        auto detail = kit::make<BorrowingDetailsViewController>();
        // Opened from a lender's list of the account centre.
        detail->stateNum = 0;
        describeBid(*detail, *row);
        if (auto navigation = navigationController()) navigation->pushViewController(detail, true);
    }

    PagedRows<Row> list{[this](const PageCursor::Page& page) { return requestData(page); },
                        [this](const kit::Value& reply) { return readPage(reply); }};
    // The reply's "totalNum" once a page has been read.
    std::int64_t total = 0;
    std::shared_ptr<kit::TableView> listView;
    std::shared_ptr<NetWorkClient> requestClient;

  protected:
    virtual const char* title() const = 0;
    // The operation code of the list.
    virtual const char* operation() const = 0;
    // Whether the list has a pull-up for the page after those read.
    virtual bool hasPullUp() const = 0;
    virtual Row rowOf(const kit::Value& row) const = 0;
    // The row's texts and pictures, all from `row`.
    virtual void fillCell(Cell& cell, const Row& row) const = 0;
    // The bid `row` names, on the detail that opens it.
    virtual void describeBid(BorrowingDetailsViewController& detail, const Row& row) const = 0;

  private:
    // Sends `page`, which carries it as its tag, and answers the task sent.
    std::shared_ptr<kit::DataTask> requestData(const PageCursor::Page& page) {
        const auto user = currentUser();
        if (!user) {
            ReLogin::outTheTimeRelogin(this->template sharedAs<BidSectionsViewController>());
            return nullptr;
        }
        if (!requestClient) {
            requestClient = kit::make<NetWorkClient>();
            requestClient->delegate =
                std::weak_ptr<HTTPClientDelegate>(this->template sharedAs<BidSectionsViewController>());
        }
        return requestUserListPage(*requestClient, operation(), user->userId.value_or(""), page);
    }
    // The rows of a page, and the total the server counts.
    std::optional<std::vector<Row>> readPage(const kit::Value& reply) {
        total = replyInteger(reply["totalNum"]);
        return rowsOf<Row>(reply["list"], [this](const kit::Value& row) { return rowOf(row); });
    }
};

}  // namespace mw
