#include "account/trade_record_view_controller.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "account/capital_cell.h"
#include "account/capital_scroll_view.h"
#include "account/capital_table_view.h"
#include "app/app_delegate.h"
#include "app/tab_view_controller.h"
#include "kit/foundation/format.h"
#include "kit/net/reachability.h"
#include "kit/testing/driver.h"
#include "kit/ui/application.h"
#include "kit/ui/navigation_bar.h"
#include "kit/ui/navigation_item.h"
#include "kit/ui/text_metrics.h"
#include "kit/ui/window.h"
#include "kit/widgets/banner.h"
#include "kit/widgets/load_more_footer.h"
#include "kit/widgets/refresh_header.h"
#include "kit/widgets/side_menu_controller.h"
#include "screen/base_navigation_vc.h"
#include "screen/hud_manager.h"
#include "screen/theme.h"
#include "src/account/child_swap_expectations.h"
#include "src/net/net_fixture.h"
#include "user/user_info.h"

namespace mw {
namespace trade_record_view_controller_test {
namespace {

using Json = kit::Json;
using Text = std::optional<std::string>;

Json row(const Json& amount, const std::string& name, const std::string& time) {
    return {{"amount", amount}, {"name", name}, {"operation", 102}, {"time", time}, {"summary", "回款"}};
}

Json rows(const Json& list) {
    return {{"error", "-1"}, {"msg", ""}, {"userAccountList", list}};
}

const Json kIncome =
    rows(Json::array({row(866.67, "回款本金", "2024-07-01 09:00"), row("5000", "充值", "2024-06-30 15:33")}));
const Json kExpense = rows(Json::array({row("1000.00", "提现", "2024-07-03 10:00")}));

class TradeRecordTest : public testing::NetTestCase {
  protected:
    TradeRecordTest() {
        kit::Application::shared().reset();
        serveTime(R"({"time":"2024-07-04 10:00:00"})");
        logIn();
        window->setRootViewController(navigation);
        window->makeKeyAndVisible();
    }
    ~TradeRecordTest() override {
        HUDManager::reset();
        kit::Banner::shared()->dismiss();
        kit::Application::shared().reset();
    }

    void logIn() {
        auto user = kit::make<UserInfo>();
        user->userId = "10086";
        app->userInfo = user;
        kit::Application::shared().setDelegate(app);
    }
    void open() {
        screen = kit::make<TradeRecordViewController>();
        navigation->pushViewController(screen, false);
        drain();
    }
    void answer(std::size_t index, const Json& reply) {
        transport->respond(index, 200, "text/plain", reply.dump());
        drain();
    }
    std::shared_ptr<CapitalTableView> page(std::size_t index) const {
        return screen->capitalScrollV->tableViewArray.at(index);
    }
    std::shared_ptr<kit::ScrollView> scroller() const { return screen->capitalScrollV->pageScrollView; }
    std::shared_ptr<kit::Button> switchButton(int tag) const {
        return std::dynamic_pointer_cast<kit::Button>(screen->view()->viewWithTag(tag));
    }
    // Which switch button is lit (white on red), from 1; 0 when none or several.
    int litButton() const {
        int lit = 0;
        for (int tag = 1; tag <= 2; ++tag) {
            auto button = switchButton(tag);
            const bool on = button->backgroundColor == kBrandRed &&
                            button->titleColorForState(kit::ControlState::Normal) == kit::Color::whiteColor();
            const bool off = button->backgroundColor == kit::Color::whiteColor() &&
                             button->titleColorForState(kit::ControlState::Normal) == kBrandRed;
            EXPECT_TRUE(on != off) << tag;
            if (on) lit = lit == 0 ? tag : -1;
        }
        return lit;
    }
    std::shared_ptr<CapitalCell> cell(std::size_t pageIndex, int rowIndex) const {
        auto table = page(pageIndex)->mainTableView;
        table->layoutIfNeeded();
        return std::dynamic_pointer_cast<CapitalCell>(table->cellForRowAtIndexPath({0, rowIndex}));
    }
    bool refreshing(std::size_t index) const {
        auto header = kit::RefreshHeader::of(*page(index)->mainTableView);
        return header && header->isRefreshing();
    }

    std::shared_ptr<AppDelegate> app = kit::make<AppDelegate>();
    std::shared_ptr<kit::Window> window = kit::make<kit::Window>();
    std::shared_ptr<kit::ViewController> opener = kit::make<kit::ViewController>();
    std::shared_ptr<BaseNavigationVC> navigation = kit::make<BaseNavigationVC>(opener);
    std::shared_ptr<TradeRecordViewController> screen;
    kit::testing::Driver driver;
};

// Opening: the income page is made, loads (twice: once as it is made, once as
// it is shown, while still empty), and shows the pull-down state; the expense
// page waits.
TEST_F(TradeRecordTest, OpeningLoadsTheIncomePageOnly) {
    open();
    EXPECT_EQ(navigation->navigationBar()->displayedTitle(), "资金明细");
    ASSERT_EQ(screen->capitalScrollV->tableViewArray.size(), 2u);
    ASSERT_EQ(transport->count(), 2u);
    for (std::size_t i = 0; i < 2; ++i) {
        const auto& sent = transport->request(i);
        EXPECT_EQ(sent.path, "/app/services");
        EXPECT_EQ(sent.parameter("OPT"), Text("97"));
        EXPECT_EQ(sent.parameter("status"), Text("1"));
        EXPECT_EQ(sent.parameter("currPage"), Text("1"));
        EXPECT_EQ(sent.parameter("pageSize"), Text("20"));
        EXPECT_EQ(sent.parameter("userId"), Text("10086"));
    }
    EXPECT_TRUE(refreshing(0));
    // The expense page has not even its pull-down yet.
    EXPECT_EQ(kit::RefreshHeader::of(*page(1)->mainTableView), nullptr);
    EXPECT_EQ(screen->capitalScrollV->currentPage, 0);
    EXPECT_EQ(litButton(), 1);

    answer(0, kIncome);
    answer(1, kIncome);
    EXPECT_FALSE(refreshing(0));
    ASSERT_EQ(page(0)->mainTableView->numberOfRowsInSection(0), 2);
    auto first = cell(0, 0);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->timeL->text(), "2024-07-01 09:00");
    EXPECT_EQ(first->projectL->text(), "回款本金");
    EXPECT_EQ(first->incomeL->text(), "866.67");
    EXPECT_EQ(cell(0, 1)->incomeL->text(), "5000");
    EXPECT_EQ(first->reuseIdentifier(), "cellStr");
    EXPECT_EQ(first->selectionStyle, kit::TableViewCellSelectionStyle::None);
    EXPECT_EQ(page(0)->mainTableView->rectForRowAtIndexPath({0, 1}).height(), 44);
    EXPECT_EQ(page(0)->mainTableView->separatorStyle, kit::TableViewCellSeparatorStyle::None);
    EXPECT_FALSE(driver.banner().visible);
}

// Taps move the pages and the switch together; the expense page loads the
// first time it shows, and a page with rows reloads nothing when shown again.
TEST_F(TradeRecordTest, TapsKeepTheSwitchAndThePagesInStep) {
    open();
    answer(0, kIncome);
    answer(1, kIncome);

    ASSERT_TRUE(driver.tapButton("支出"));
    drain();
    EXPECT_EQ(litButton(), 2);
    EXPECT_EQ(scroller()->contentOffset().x, 375);
    EXPECT_EQ(screen->capitalScrollV->currentPage, 1);
    ASSERT_EQ(transport->count(), 3u);
    EXPECT_EQ(transport->last().parameter("status"), Text("2"));
    EXPECT_EQ(transport->last().parameter("currPage"), Text("1"));
    EXPECT_TRUE(refreshing(1));
    answer(2, kExpense);
    EXPECT_EQ(cell(1, 0)->incomeL->text(), "1000.00");
    EXPECT_EQ(cell(1, 0)->projectL->text(), "提现");

    // The shown page's button again, then back: no request, rows kept.
    ASSERT_TRUE(driver.tapButton("支出"));
    ASSERT_TRUE(driver.tapButton("收入"));
    drain();
    EXPECT_EQ(transport->count(), 3u);
    EXPECT_EQ(litButton(), 1);
    EXPECT_EQ(scroller()->contentOffset().x, 0);
    EXPECT_EQ(page(0)->dataArray.size(), 2u);
    EXPECT_EQ(page(1)->dataArray.size(), 1u);
}

// A swipe onto the other page moves the switch and loads that page; a swipe
// that settles back on the shown page does nothing.
TEST_F(TradeRecordTest, SwipesMoveTheSwitchOnlyWhenThePageChanges) {
    open();
    // Settling back on the income page while it is still empty: had it been
    // taken for a page change, the page would load a third time.
    ASSERT_TRUE(driver.drag(scroller(), {120, 0}));
    drain();
    EXPECT_EQ(scroller()->contentOffset().x, 0);
    EXPECT_EQ(screen->capitalScrollV->currentPage, 0);
    EXPECT_EQ(litButton(), 1);
    EXPECT_EQ(transport->count(), 2u);
    answer(0, kIncome);
    answer(1, kIncome);

    ASSERT_TRUE(driver.drag(scroller(), {250, 0}));
    drain();
    EXPECT_EQ(scroller()->contentOffset().x, 375);
    EXPECT_EQ(screen->capitalScrollV->currentPage, 1);
    EXPECT_EQ(litButton(), 2);
    ASSERT_EQ(transport->count(), 3u);
    EXPECT_EQ(transport->last().parameter("status"), Text("2"));
    answer(2, kExpense);

    ASSERT_TRUE(driver.drag(scroller(), {-250, 0}));
    drain();
    EXPECT_EQ(litButton(), 1);
    EXPECT_EQ(transport->count(), 3u);
}

TEST_F(TradeRecordTest, TheHeaderFollowsTheScreenWidth) {
    open();
    const auto one = switchButton(1);
    const auto two = switchButton(2);
    ASSERT_NE(one, nullptr);
    ASSERT_NE(two, nullptr);
    auto switchView = one->superview();
    EXPECT_EQ(switchView->frame(), kit::Rect(112, 18, 151, 29));
    EXPECT_EQ(switchView->layer.cornerRadius, 5);
    EXPECT_TRUE(switchView->layer.masksToBounds);
    EXPECT_EQ(switchView->layer.borderColor, kBrandRed);
    EXPECT_EQ(one->frame(), kit::Rect(0, 0, 75.5, 29));
    EXPECT_EQ(two->frame(), kit::Rect(76.5, 0, 75.5, 29));
    // The captions stand over the cell's columns.
    const double column = (375.0 - 40) / 3;
    for (const auto& [caption, x, width] :
         std::vector<std::tuple<std::string, double, double>>{{"时间", 20, column + 30},
                                                              {"说明", 50 + column, column - 10},
                                                              {"金额", 40 + 2 * column, column - 20}}) {
        auto label = driver.findByText(caption);
        ASSERT_NE(label, nullptr) << caption;
        EXPECT_DOUBLE_EQ(label->frame().minX(), x) << caption;
        EXPECT_DOUBLE_EQ(label->frame().width(), width) << caption;
        EXPECT_EQ(label->frame().minY(), 57) << caption;
    }
    EXPECT_EQ(screen->capitalScrollV->frame(), kit::Rect(0, 84, 375, 647 - 44 - 84));
    EXPECT_EQ(scroller()->contentSize(), (kit::Size{750, 647 - 44 - 84}));
    EXPECT_EQ(page(1)->frame(), kit::Rect(375, 0, 375, 647 - 44 - 84));
}

// The switch and the pages come from the title array alone.
class ThreeTitleScreen : public TradeRecordViewController {
  public:
    void viewDidLoad() override {
        BaseVC::viewDidLoad();
        initData();
        btnTitleArr = {"收入", "支出", "冻结"};
        initView();
    }
};

TEST_F(TradeRecordTest, NTitlesGiveNButtonsAndNMinusOneDividers) {
    auto three = kit::make<ThreeTitleScreen>();
    navigation->pushViewController(three, false);
    drain();
    auto switchView = three->view()->viewWithTag(1)->superview();
    ASSERT_EQ(switchView->subviews().size(), 5u);
    int buttons = 0;
    int dividers = 0;
    for (const auto& child : switchView->subviews()) {
        if (auto button = std::dynamic_pointer_cast<kit::Button>(child)) {
            ++buttons;
            EXPECT_EQ(button->tag, buttons);
            EXPECT_DOUBLE_EQ(button->frame().width(), 151.0 / 3);
        } else {
            ++dividers;
            EXPECT_EQ(child->tag, 0);
            EXPECT_EQ(child->frame().width(), 1);
            EXPECT_EQ(child->backgroundColor, kBrandRed);
        }
    }
    EXPECT_EQ(buttons, 3);
    EXPECT_EQ(dividers, 2);
    EXPECT_EQ(three->capitalScrollV->tableViewArray.size(), 3u);
    // The last page loads when tapped, as its index's direction keeps page 1's.
    ASSERT_TRUE(driver.tapButton("冻结"));
    drain();
    EXPECT_EQ(three->capitalScrollV->currentPage, 2);
    EXPECT_EQ(transport->last().parameter("status"), Text("1"));
}

// A long description wraps to two lines in the middle column and is cut after.
TEST_F(TradeRecordTest, CellColumnsAndTheTwoLineWrap) {
    auto row = kit::make<CapitalCell>(kit::TableViewCellStyle::Default, "cellStr");
    const double column = (375.0 - 40) / 3;
    EXPECT_EQ(row->timeL->frame(), kit::Rect(20, 0, column + 30, 44));
    EXPECT_EQ(row->projectL->frame(), kit::Rect(50 + column, 0, column - 10, 44));
    EXPECT_EQ(row->incomeL->frame(), kit::Rect(40 + 2 * column, 0, column - 20, 44));
    EXPECT_EQ(row->incomeL->textColor, kit::Color::rgb(255, 142, 93));
    EXPECT_EQ(row->timeL->textAlignment, kit::TextAlignment::Left);
    EXPECT_EQ(row->payL, nullptr);

    CapitalModel model;
    model.name = "个人消费周转借款第三期回款本金与利息合计到账通知";
    model.time = "2024-07-01 09:00";
    model.amount = 1042.5;
    row->setCellModel(model);
    EXPECT_EQ(row->incomeL->text(), "1042.5");
    const kit::Size fits = row->projectL->sizeThatFits({row->projectL->frame().width(), 0});
    EXPECT_EQ(fits.height, 2 * kit::lineHeight(row->projectL->font()));
    auto unlimited = kit::make<kit::Label>(row->projectL->frame());
    unlimited->setFont(row->projectL->font());
    unlimited->setNumberOfLines(0);
    unlimited->setText(model.name);
    EXPECT_GT(unlimited->sizeThatFits({unlimited->frame().width(), 0}).height, fits.height);
}

// Replies that are not what the page expects never crash it: no list, a list
// of the wrong kind, rows that are not records, amounts as text, number, null.
TEST_F(TradeRecordTest, BadRepliesReadAsTheirEmptyCase) {
    struct Case {
        const char* label;
        Json reply;
        std::vector<std::string> amounts;
        bool noMore;
    };
    const Case cases[] = {
        {"list null", {{"error", "-1"}, {"userAccountList", nullptr}}, {}, true},
        {"list an object", {{"error", "-1"}, {"userAccountList", {{"amount", 1}}}}, {}, true},
        {"no list", {{"error", "-1"}}, {}, true},
        {"rows not records", rows(Json::array({1, "x", nullptr})), {}, true},
        {"amounts",
         rows(Json::array({{{"amount", "12.30"}},
                           {{"amount", 0.1}},
                           {{"amount", 100}},
                           {{"amount", nullptr}},
                           {{"name", 5}}})),
         {"12.30", "0.1", "100", "", ""},
         false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        kit::Banner::shared()->dismiss();
        open();
        const std::size_t first = transport->count() - 2;
        answer(first, c.reply);
        answer(first + 1, c.reply);
        EXPECT_FALSE(refreshing(0));
        ASSERT_EQ(page(0)->dataArray.size(), c.amounts.size());
        for (std::size_t i = 0; i < c.amounts.size(); ++i) {
            EXPECT_EQ(cell(0, static_cast<int>(i))->incomeL->text(), c.amounts[i]) << i;
        }
        EXPECT_EQ(driver.banner().visible, c.noMore);
        if (c.noMore) {
            EXPECT_EQ(driver.banner().text, "没有更多数据");
        }
        navigation->popViewController(false);
        drain();
    }
    EXPECT_EQ(page(0)->dataArray.back().name, "5");
}

// A refusal, a transport failure and a missing network only end the
// pull-down: no banner, the rows stay.
TEST_F(TradeRecordTest, FailuresOnlyEndThePullDown) {
    open();
    answer(0, kIncome);
    answer(1, kIncome);
    struct Case {
        const char* label;
        std::function<void()> fail;
    };
    const Case cases[] = {
        {"refused",
         [&] {
             answer(transport->count() - 1, {{"error", "-8"}, {"msg", "请先登录"}});
         }},
        {"timed out",
         [&] {
             transport->fail(transport->count() - 1, kit::Error::timedOut());
             drain();
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        ASSERT_TRUE(driver.pullToRefresh(page(0)->mainTableView));
        EXPECT_TRUE(refreshing(0));
        EXPECT_EQ(transport->last().parameter("currPage"), Text("1"));
        c.fail();
        EXPECT_FALSE(refreshing(0));
        EXPECT_EQ(page(0)->dataArray.size(), 2u);
        EXPECT_FALSE(driver.banner().visible);
    }
    kit::Reachability::setNetworkAvailable(false);
    const std::size_t sent = transport->count();
    ASSERT_TRUE(driver.pullToRefresh(page(0)->mainTableView));
    EXPECT_EQ(transport->count(), sent);
    EXPECT_FALSE(refreshing(0));
    EXPECT_FALSE(driver.banner().visible);
    kit::Reachability::setNetworkAvailable(true);

    // The pull-down reloads page 1 in place of the rows.
    ASSERT_TRUE(driver.pullToRefresh(page(0)->mainTableView));
    answer(transport->count() - 1, kExpense);
    EXPECT_EQ(page(0)->dataArray.size(), 1u);
}

// A reply is read by the direction and page it was asked for: a page turned
// to expense while its income request was out does not show income rows.
TEST_F(TradeRecordTest, AReplyIsReadByItsDirection) {
    auto alone = kit::make<CapitalTableView>(kit::Rect(0, 0, 375, 500));
    EXPECT_EQ(alone->capitalType, CapitalTableView::kIncome);
    EXPECT_EQ(transport->count(), 0u);
    alone->showDataWithIndex(0);
    alone->showDataWithIndex(1);
    ASSERT_EQ(transport->count(), 2u);
    EXPECT_EQ(transport->request(0).parameter("status"), Text("1"));
    EXPECT_EQ(transport->request(1).parameter("status"), Text("2"));
    answer(0, kIncome);
    EXPECT_TRUE(alone->dataArray.empty());
    answer(1, kExpense);
    ASSERT_EQ(alone->dataArray.size(), 1u);
    EXPECT_EQ(alone->dataArray[0].name, "提现");
    // Any other index keeps the direction.
    alone->dataArray.clear();
    alone->showDataWithIndex(5);
    EXPECT_EQ(transport->last().parameter("status"), Text("2"));
}

// `count` income rows from `from` on, with the total the server reports.
Json incomePage(int from, int count, const Json& total) {
    Json list = Json::array();
    for (int i = 0; i < count; ++i)
        list.push_back(row(from + i, kit::format("回款 %d", from + i), "2024-07-01 09:00"));
    Json reply = rows(list);
    reply["totalNum"] = total;
    return reply;
}

// Paging by the reported total: the pull-up exists only above 20 rows, the
// spare separator lines hide below 20, and a pull-up with every row held
// says so without asking.
TEST_F(TradeRecordTest, TheTotalDecidesThePullUpAndTheSeparators) {
    struct Case {
        Json total;
        int firstPage;
        bool pullUp;
        bool linesHidden;
    };
    const Case cases[] = {
        {19, 19, false, true},   {20, 20, false, false},     {21, 20, true, false},
        {"21", 20, true, false}, {nullptr, 20, false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.total.dump());
        kit::Banner::shared()->dismiss();
        open();
        const std::size_t first = transport->count() - 2;
        answer(first, incomePage(0, c.firstPage, c.total));
        answer(first + 1, incomePage(0, c.firstPage, c.total));
        EXPECT_EQ(page(0)->dataArray.size(), static_cast<std::size_t>(c.firstPage));
        auto footer = kit::LoadMoreFooter::of(*page(0)->mainTableView);
        EXPECT_EQ(footer != nullptr, c.pullUp);
        EXPECT_EQ(page(0)->mainTableView->tableFooterView() != nullptr, c.linesHidden);
        EXPECT_FALSE(driver.banner().visible);
        if (footer) {
            // Page 2 brings the last row; a further pull-up only says so.
            ASSERT_TRUE(driver.loadMore(page(0)->mainTableView));
            EXPECT_FALSE(footer->isRefreshing());
            ASSERT_EQ(transport->count(), first + 3);
            EXPECT_EQ(transport->last().parameter("currPage"), Text("2"));
            EXPECT_EQ(transport->last().parameter("status"), Text("1"));
            answer(first + 2, incomePage(20, 1, c.total));
            EXPECT_EQ(page(0)->dataArray.size(), 21u);
            EXPECT_EQ(page(0)->dataArray.back().name, "回款 20");
            ASSERT_TRUE(driver.loadMore(page(0)->mainTableView));
            EXPECT_EQ(transport->count(), first + 3);
            EXPECT_EQ(driver.banner().text, "没有更多数据");
            EXPECT_FALSE(footer->isRefreshing());
        }
        navigation->popViewController(false);
        drain();
    }
}

// Replies are placed by the page they answer: both page-1 loads of the
// opening replace the rows, so the list holds page 1 once and the next
// pull-up asks for page 2; a second pull-up while a page is out asks for
// nothing; a pull-down starts over from page 1.
TEST_F(TradeRecordTest, RepliesArePlacedByThePageTheyAnswer) {
    open();
    answer(0, incomePage(0, 20, 45));
    answer(1, incomePage(0, 20, 45));
    EXPECT_EQ(page(0)->dataArray.size(), 20u);

    ASSERT_TRUE(driver.loadMore(page(0)->mainTableView));
    ASSERT_TRUE(driver.loadMore(page(0)->mainTableView));
    ASSERT_EQ(transport->count(), 3u);
    EXPECT_EQ(transport->request(2).parameter("currPage"), Text("2"));
    answer(2, incomePage(20, 20, 45));
    EXPECT_EQ(page(0)->dataArray.size(), 40u);

    // Page 3 is overtaken by a pull-down: it is not added to the fresh first page.
    ASSERT_TRUE(driver.loadMore(page(0)->mainTableView));
    EXPECT_EQ(transport->last().parameter("currPage"), Text("3"));
    ASSERT_TRUE(driver.pullToRefresh(page(0)->mainTableView));
    ASSERT_EQ(transport->count(), 5u);
    EXPECT_EQ(transport->last().parameter("currPage"), Text("1"));
    answer(3, incomePage(40, 5, 45));
    EXPECT_EQ(page(0)->dataArray.size(), 40u);
    answer(4, incomePage(100, 20, 45));
    ASSERT_EQ(page(0)->dataArray.size(), 20u);
    EXPECT_EQ(page(0)->dataArray.front().name, "回款 100");
    EXPECT_FALSE(refreshing(0));
    ASSERT_TRUE(driver.loadMore(page(0)->mainTableView));
    EXPECT_EQ(transport->last().parameter("currPage"), Text("2"));
}

// An empty list says "没有更多数据" for page 1 as for a further page; after a
// pull-down the list is then empty.
TEST_F(TradeRecordTest, AnEmptyListSaysThereIsNoMore) {
    open();
    answer(0, incomePage(0, 20, 30));
    answer(1, incomePage(0, 20, 30));
    ASSERT_TRUE(driver.loadMore(page(0)->mainTableView));
    answer(2, incomePage(0, 0, 30));
    EXPECT_EQ(page(0)->dataArray.size(), 20u);
    EXPECT_EQ(driver.banner().text, "没有更多数据");

    kit::Banner::shared()->dismiss();
    ASSERT_TRUE(driver.pullToRefresh(page(0)->mainTableView));
    answer(3, incomePage(0, 0, 0));
    EXPECT_TRUE(page(0)->dataArray.empty());
    EXPECT_EQ(page(0)->mainTableView->numberOfRowsInSection(0), 0);
    EXPECT_EQ(driver.banner().text, "没有更多数据");
    EXPECT_FALSE(refreshing(0));
}

// A pull-up that meets no network sends nothing and leaves the footer ready.
TEST_F(TradeRecordTest, APullUpWithoutNetworkLeavesTheFooterReady) {
    open();
    answer(0, incomePage(0, 20, 30));
    answer(1, incomePage(0, 20, 30));
    kit::Reachability::setNetworkAvailable(false);
    ASSERT_TRUE(driver.loadMore(page(0)->mainTableView));
    EXPECT_EQ(transport->count(), 2u);
    EXPECT_FALSE(kit::LoadMoreFooter::of(*page(0)->mainTableView)->isRefreshing());
    kit::Reachability::setNetworkAvailable(true);
    ASSERT_TRUE(driver.loadMore(page(0)->mainTableView));
    EXPECT_EQ(transport->count(), 3u);
}

TEST_F(TradeRecordTest, WithoutAUserNothingIsSent) {
    app->userInfo.reset();
    open();
    EXPECT_EQ(transport->count(), 0u);
    EXPECT_FALSE(refreshing(0));
}

// The bar variant nothing runs: blue, white title "资金流水", a white back
// item that opens the side menu over the tabs.
TEST_F(TradeRecordTest, TheBarVariantAndItsBackToTheMenu) {
    TabViewController::resetShared();
    auto records = kit::make<TradeRecordViewController>();
    auto content = kit::make<BaseNavigationVC>(records);
    auto container = kit::make<kit::SideMenuController>(content, kit::make<kit::ViewController>());
    window->setRootViewController(container);
    drain();
    records->initNavigationBar();
    EXPECT_EQ(records->title(), "资金流水");
    auto bar = content->navigationBar();
    EXPECT_EQ(bar->barTintColor, std::optional(kit::Color::rgb(58, 164, 249)));
    EXPECT_EQ(bar->titleTextAttributes().foregroundColor, std::optional(kit::Color::whiteColor()));
    EXPECT_EQ(bar->titleTextAttributes().font, std::optional(kit::Font::named("Arial-BoldMT", 18)));
    auto back = records->navigationItem()->leftBarButtonItem();
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->tintColor, std::optional(kit::Color::whiteColor()));
    ASSERT_NE(back->image, nullptr);
    EXPECT_EQ(back->image->name(), "nav_back");

    ASSERT_TRUE(driver.tap(driver.findByImage("nav_back")));
    advance(kit::SideMenuController::animationDuration);
    EXPECT_TRUE(container->isMenuVisible());
    EXPECT_EQ(container->contentViewController(), TabViewController::shareTableView());
    TabViewController::resetShared();
}

// The child swap nothing sends: a recorded 0.1 s cross-dissolve without an
// animation block; currentVC follows whether it finished.
TEST_F(TradeRecordTest, TheChildSwapRecordsItsLookAndFollowsTheOutcome) {
    open();
    child_swap_expectations::expectChildSwapFollowsTheOutcome(screen, 0.1,
                                                              kit::AnimationOptions::TransitionCrossDissolve,
                                                              [this](double seconds) { advance(seconds); });
}

}  // namespace
}  // namespace trade_record_view_controller_test
}  // namespace mw
