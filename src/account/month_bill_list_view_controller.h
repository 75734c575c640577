#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "common/drop_down_choose.h"
#include "common/month_sections.h"
#include "kit/foundation/format.h"
#include "kit/foundation/json.h"
#include "kit/ui/bar_button_item.h"
#include "kit/ui/image.h"
#include "kit/ui/navigation_controller.h"
#include "kit/ui/navigation_item.h"
#include "kit/ui/search_bar.h"
#include "kit/ui/table_view.h"
#include "kit/widgets/load_more_footer.h"
#include "kit/widgets/refresh_header.h"
#include "net/http_client_delegate.h"
#include "net/net_work_client.h"
#include "net/reply.h"
#include "net/server_settings.h"
#include "screen/banners.h"
#include "screen/framed_form_look.h"
#include "screen/list_search_bar.h"
#include "screen/paged_rows.h"
#include "screen/plain_view_controller.h"
#include "screen/re_login.h"
#include "screen/ui_init_method.h"
#include "user/current_user.h"

namespace mw {

// A list of bills, one section per month of repayment ("yyyy年MM月", the
// bill's `time1`) in the order the months were first met, the bills without
// a time under a heading of their own (the empty text), with a search bar as
// the navigation title and a "取消" item that only gives up the keyboard.
// The lender's and the borrower's bill lists are this list over their own
// operation, record, row look and detail.
//
// Every request carries the search text and the three filter codes. A
// pull-down, a search and a filter choice all start a new list from page 1,
// whose reply replaces the bills and the month headings; a pull-up asks the
// page after the last one loaded and its reply adds to them. A page of a list
// shown before (a plain page answered after a search was sent) adds nothing.
// The pages are counted by a PageCursor, so a failed or refused pull-up is
// asked again next time, and a refused reply leaves the list as it was.
template <class Bill, class Cell>
class MonthBillListViewController : public PlainViewController,
                                    public HTTPClientDelegate,
                                    public kit::SearchBarDelegate,
                                    public kit::TableViewDataSource,
                                    public kit::TableViewDelegate,
                                    public DropDownChooseDelegate {
  public:
    static constexpr double kHeaderHeight = 30;
    static constexpr double kFooterHeight = 10;
    static constexpr double kRowHeight = 60;
    static constexpr const char* kCellIdentifier = "cellid";
    static constexpr const char* kPlaceholder = "请输入搜索内容";

    void viewDidLoad() override {
        PlainViewController::viewDidLoad();
        initData();
        initView();
    }

    void viewWillDisappear(bool animated) override {
        PlainViewController::viewWillDisappear(animated);
        if (requestClient) requestClient->cancel();
    }

    void initData() {
        payType = 0;
        isOverType = 0;
        keyType = 0;
        total = 0;
        dataArrays.clear();
        sections.clearTitles();
        sections.clearRows();
    }

    void initView() {
        initNavigationBar();
        const auto self = this->template sharedAs<MonthBillListViewController>();
        auto page = view();
        page->backgroundColor = pageColor();
        const kit::Rect bounds = page->bounds();
        listView = UIInitTableView(page, self, self, kit::TableViewStyle::Grouped,
                                   kit::TableViewCellSeparatorStyle::SingleLine,
                                   kit::Rect(0, 0, bounds.width(), bounds.height() - 104));
        list.showIn(listView);
        kit::RefreshHeader::attach(*listView, self, &MonthBillListViewController::headerRereshing);
        kit::LoadMoreFooter::attach(*listView, self, &MonthBillListViewController::footerRereshing);
        headerRereshing();
    }

    void initNavigationBar() {
        const auto self = this->template sharedAs<MonthBillListViewController>();
        if (auto navigation = navigationController()) dressAccountBar(*navigation->navigationBar());
        auto back =
            kit::make<kit::BarButtonItem>(kit::Image::named("nav_back"), kit::BarButtonItemStyle::Done);
        back->tintColor = kit::Color::whiteColor();
        back->setTargetAction(self, &MonthBillListViewController::backClick);
        navigationItem()->setLeftBarButtonItem(back);
        auto cancel = kit::make<kit::BarButtonItem>("取消", cancelStyle());
        cancel->tintColor = kit::Color::whiteColor();
        cancel->setTargetAction(self, &MonthBillListViewController::cancelClick);
        navigationItem()->setRightBarButtonItem(cancel);
        searchBar = makeListSearchBar(kit::Rect(0, 50, 140, 40),
                                      std::static_pointer_cast<kit::SearchBarDelegate>(self));
        searchBar->setPlaceholder(kPlaceholder);
        navigationItem()->setTitleView(searchBar);
    }

    // Requests.
    void headerRereshing() { list.pull(); }
    // While a page is out, its reply stops the indicator.
    void footerRereshing() { list.more(); }
    // The choice callback of a filter bar: section 0 sets payType, 1
    // isOverType, 2 keyType (the chosen row's index); any section then asks
    // page 1 again.
    void chooseAtSection(int section, int index) override {
        switch (section) {
            case 0:
                payType = index;
                break;
            case 1:
                isOverType = index;
                break;
            case 2:
                keyType = index;
                break;
            default:
                break;
        }
        list.reload();
    }
    void cancelClick() {
        if (searchBar) searchBar->resignFirstResponder();
    }
    virtual void backClick() = 0;

    // HTTPClientDelegate.
    void httpResponseSuccess(NetWorkClient&, const std::shared_ptr<kit::DataTask>& task,
                             const kit::Json& reply) override {
        // Every reply stops the indicators, a page a newer list overtook too.
        list.endRefreshing();
        const kit::Value answer(reply);
        if (list.take(task, answer).refused()) showErrorBanner(replyMessage(answer));
    }
    void httpResponseFailure(NetWorkClient&, const std::shared_ptr<kit::DataTask>& task,
                             const kit::Error& error) override {
        list.failed(task, error);
    }
    void networkError() override { showErrorBanner("无可用网络"); }

    // Search bar.
    void searchBarSearchButtonClicked(kit::SearchBar& bar) override {
        bar.resignFirstResponder();
        list.reload();
    }

    // Table.
    int numberOfSectionsInTableView(kit::TableView&) override {
        return static_cast<int>(sections.sectionCount());
    }
    std::optional<std::string> titleForHeaderInSection(kit::TableView&, int section) override {
        if (section < 0) return std::nullopt;
        return sections.titleOfSection(static_cast<std::size_t>(section));
    }
    int numberOfRowsInSection(kit::TableView&, int section) override {
        if (section < 0) return 0;
        return static_cast<int>(sections.rowsInSection(static_cast<std::size_t>(section)).size());
    }
    std::shared_ptr<kit::TableViewCell> cellForRowAtIndexPath(kit::TableView& table,
                                                              const kit::IndexPath& indexPath) override {
        auto cell = std::dynamic_pointer_cast<Cell>(table.dequeueReusableCell(kCellIdentifier));
        if (!cell) {
            cell = kit::make<Cell>(kit::TableViewCellStyle::Default, kCellIdentifier);
            cell->accessoryType = kit::TableViewCellAccessoryType::DisclosureIndicator;
        }
        if (const Bill* bill = billAt(indexPath)) fillCell(*cell, *bill);
        return cell;
    }
    double heightForRowAtIndexPath(kit::TableView&, const kit::IndexPath&) override { return kRowHeight; }
    double heightForHeaderInSection(kit::TableView&, int) override { return kHeaderHeight; }
    double heightForFooterInSection(kit::TableView&, int) override { return kFooterHeight; }
    void didSelectRowAtIndexPath(kit::TableView& table, const kit::IndexPath& indexPath) override {
        table.deselectRowAtIndexPath(indexPath, true);
        if (const Bill* bill = billAt(indexPath)) openBill(*bill);
    }

    // The filter codes sent with every request.
    std::int32_t payType = 0;
    std::int32_t isOverType = 0;
    std::int32_t keyType = 0;
    // The reply's total (read, not used to stop paging).
    std::int64_t total = 0;

  private:
    PagedRows<Bill> list{[this](const PageCursor::Page& page) { return requestData(page); },
                         [this](const kit::Value& reply) { return readPage(reply); },
                         {},
                         {.emptyPageWords = {}, .redraw = [this] { showBills(); }}};

  public:
    // Every bill loaded since the last first page, in reply order.
    std::vector<Bill>& dataArrays = list.rows();
    // The month headings and the bills under each; the bills without a time
    // under the empty heading.
    MonthSections<Bill> sections{[](const Bill& bill) { return bill.time1; }, std::string()};

    std::shared_ptr<kit::TableView> listView;
    std::shared_ptr<kit::SearchBar> searchBar;
    std::shared_ptr<NetWorkClient> requestClient;

  protected:
    // The operation code of the list.
    virtual const char* operation() const = 0;
    // The bill rows and the total of a successful reply.
    virtual kit::Value rowsOf(const kit::Value& answer) const = 0;
    virtual kit::Value totalOf(const kit::Value& answer) const = 0;
    virtual Bill billOf(const kit::Value& row) const = 0;
    // The row's texts and badges, all from `bill`.
    virtual void fillCell(Cell& cell, const Bill& bill) = 0;
    // A tapped row.
    virtual void openBill(const Bill& bill) = 0;
    virtual kit::Color pageColor() const = 0;
    virtual kit::BarButtonItemStyle cancelStyle() const { return kit::BarButtonItemStyle::Plain; }

  private:
    NetWorkClient& client() {
        if (!requestClient) {
            requestClient = kit::make<NetWorkClient>();
            requestClient->delegate = std::static_pointer_cast<HTTPClientDelegate>(
                this->template sharedAs<MonthBillListViewController>());
        }
        return *requestClient;
    }

    // Sends `page` with the search text and filters; answers the task sent.
    std::shared_ptr<kit::DataTask> requestData(const PageCursor::Page& page) {
        const auto user = currentUser();
        if (!user) {
            ReLogin::outTheTimeRelogin(this->template sharedAs<MonthBillListViewController>());
            return nullptr;
        }
        return client().requestGet(
            kServicePath,
            kit::Parameters{{"OPT", operation()},
                            {"body", ""},
                            {"id", user->userId.value_or("")},
                            {"payType", kit::format("%d", payType)},
                            {"isOverType", kit::format("%d", isOverType)},
                            {"keyType", kit::format("%d", keyType)},
                            {"key", searchBar ? searchBar->text() : std::string()},
                            {"currPage", kit::format("%ld", static_cast<long>(page.number))}},
            PageCursor::tag(page));
    }

    // The bills of a page, and the total the server counts.
    std::optional<std::vector<Bill>> readPage(const kit::Value& answer) {
        total = replyInteger(totalOf(answer));
        return mw::rowsOf<Bill>(rowsOf(answer), [this](const kit::Value& row) { return billOf(row); });
    }

    // The month headings are those of the bills held, in the order first met.
    void showBills() {
        sections.showOnly(dataArrays);
        listView->reloadData();
    }

    const Bill* billAt(const kit::IndexPath& indexPath) const {
        if (indexPath.section < 0 || indexPath.row < 0) return nullptr;
        const auto& rows = sections.rowsInSection(static_cast<std::size_t>(indexPath.section));
        const auto row = static_cast<std::size_t>(indexPath.row);
        return row < rows.size() ? &rows[row] : nullptr;
    }
};

}  // namespace mw
