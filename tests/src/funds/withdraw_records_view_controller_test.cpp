/*
 * Drives the withdraw and recharge records screen through a scripted transport and checks what it
 * sends and what it shows. The string builders make JSON replies in the two shapes the screen
 * reads, and the fixture logs a user in, pushes the screen and answers its newest request. A test
 * usually calls show, then respondLast, then makes a gesture through the driver, and compares the
 * next request or the visible texts. The transport's request count keeps growing when show is
 * called again within a test, so later requests are found from the end of the list or against a
 * count taken beforehand. Time moves only when a test advances or sets the clock.
 */
#include "funds/withdraw_records_view_controller.h"

#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "app/app_delegate.h"
#include "funds/withdraw_records_cell.h"
#include "kit/foundation/bundle.h"
#include "kit/foundation/date_format.h"
#include "kit/net/reachability.h"
#include "kit/testing/driver.h"
#include "kit/testing/environment.h"
#include "kit/testing/scripted_transport.h"
#include "kit/ui/alert_view.h"
#include "kit/ui/application.h"
#include "kit/ui/navigation_item.h"
#include "kit/ui/window.h"
#include "kit/widgets/load_more_footer.h"
#include "kit/widgets/refresh_header.h"
#include "screen/base_navigation_vc.h"
#include "screen/re_login.h"

namespace mw {
namespace withdraw_records_view_controller_test {
namespace {

using Params = std::map<std::string, std::string>;

// 2024-07-02 15:30:00 and 15:35:00 in GMT+8.
constexpr const char* kAfternoon = "1719905400000";
constexpr const char* kSettled = "1719905700000";

// The amount is pasted in without quotes, so it is a JSON number: "100.5" becomes 100.5. The
// completed_time is filled in even when completed is false, which is why the fold of a failed
// recharge can still show a success time.
std::string recharge(const std::string& amount, bool completed, const std::string& extra = "") {
    // A non-empty extra is added as further members after order_no. It must be valid JSON members
    // without a leading comma, since the comma is put in here.
    return R"({"user_id": 10086, "time": {"time": )" + std::string(kAfternoon) +
           R"(}, "paymentGatewayName": "宝付支付", "amount": )" + amount + R"(, "is_completed": )" +
           (completed ? "true" : "false") + R"(, "completed_time": {"time": )" + kSettled +
           R"(}, "order_no": "R1")" + (extra.empty() ? "" : ", " + extra) + "}";
}

// Unlike in a recharge, the amount is quoted, so "500.00" reaches the screen as a string and keeps
// its zeros. The status is a bare number and may be negative.
std::string withdrawal(const std::string& amount, int status) {
    return R"({"amount": ")" + amount + R"(", "status": )" + std::to_string(status) +
           R"(, "time": {"time": )" + kAfternoon +
           R"(}, "pay_time": null, "bank_name": "招商银行", "account": "6225880212345678"})";
}

// The comma depends on out being non-empty, so no rows give an empty string and the callers'
// brackets close to a valid empty array.
std::string join(const std::vector<std::string>& rows) {
    std::string out;
    for (const auto& row : rows) out += (out.empty() ? "" : ",") + row;
    return out;
}

// Recharges arrive as an array directly under records. The error value "-1" is the code for
// success; the failure tests use other values to get a refusal.
std::string rechargeReply(const std::vector<std::string>& rows) {
    return R"({"error": "-1", "msg": "", "records": [)" + join(rows) + "]}";
}

// Withdrawals sit one level deeper, in records.page. Mixing up the two builders gives a reply that
// the screen reads as having no records.
std::string withdrawReply(const std::vector<std::string>& rows) {
    return R"({"error": "-1", "msg": "", "records": {"page": [)" + join(rows) + "]}}";
}

// `count` recharges of 1 … count yuan.
std::string rechargePage(int count, int from = 1) {
    std::vector<std::string> rows;
    // The amount doubles as the row's identity: rechargePage(10, 11) makes 11 to 20, so a test can
    // tell from the text which page a row came from.
    for (int i = from; i < from + count; ++i) rows.push_back(recharge(std::to_string(i), true));
    return rechargeReply(rows);
}

// Gives every test a logged-in user, a working network and a device zone of GMT+8. The screen
// itself is not built here, so a test can change the user, the clock or the zone before it calls
// show.
class WithdrawRecordsTest : public kit::testing::TestCase {
  protected:
    WithdrawRecordsTest() : zone_(kit::TimeZone::gmt8()) {
        // The shared application, bundle setting and reachability are process-wide, so they are
        // put into a known state before each test rather than trusted to be as the last one left
        // them.
        kit::Application::shared().reset();
        kit::Bundle::main().overrideSetting("serverBaseAddress", "http://server.test");
        kit::Reachability::setNetworkAvailable(true);
        logIn();
    }
    ~WithdrawRecordsTest() override {
        // Requests still unanswered are given up first, as several tests end with one in flight.
        // The network is switched back on because a test may stop halfway through its offline
        // part.
        transport->abandonPending();
        kit::Reachability::setNetworkAvailable(true);
        kit::Application::shared().reset();
    }

    void logIn() {
        auto delegate = kit::make<AppDelegate>();
        delegate->userInfo = kit::make<UserInfo>();
        // The same id is expected as userId or user_id in the first requests, so the two must
        // change together.
        delegate->userInfo->userId = "10086";
        kit::Application::shared().setDelegate(delegate);
    }
    // Installs a delegate on which no userInfo is set here, in place of the one the constructor
    // set up. It has to run before show, because the first request is made there.
    void logOut() { kit::Application::shared().setDelegate(kit::make<AppDelegate>()); }

    // The records pushed on a navigation container in the key window, as
    // its openers push it; the first page has been asked.
    void show(bool recharges) {
        // The screen is pushed on top of this plain root so that popping it later has something to
        // go back to.
        root = kit::make<kit::ViewController>();
        navigation = kit::make<BaseNavigationVC>(root);
        window = kit::make<kit::Window>();
        window->setRootViewController(navigation);
        window->makeKeyAndVisible();
        screen = kit::make<WithdrawRecordsViewController>();
        // The mode must be set before the push: it decides the title, the chooser items and the
        // first request, and that request is already out when show returns.
        screen->isRecharge = recharges;
        navigation->pushViewController(screen, false);
        drain();
    }

    // Answers only the newest request and leaves older pending ones alone. The drain lets the
    // screen handle the reply before the test looks at it.
    void respondLast(const std::string& body) {
        transport->respond(transport->count() - 1, 200, "text/plain", body);
        drain();
    }

    // At least one request must have been made, since count() - 1 would wrap around at zero.
    Params lastSent() const {
        Params params;
        for (const auto& [key, value] : transport->request(transport->count() - 1).query) {
            // These two parameters are left out so that a test can compare the whole map, which
            // also catches a parameter that should not be there.
            if (key != "_t" && key != "_s") params[key] = value;
        }
        return params;
    }

    // The list gives each record a section of its own with a single row 0, so the number of
    // sections is the number of records.
    std::size_t rows() const { return static_cast<std::size_t>(screen->listView->numberOfSections()); }

    std::shared_ptr<WithdrawRecordsCell> cell(int section) {
        screen->listView->layoutIfNeeded();
        // The table returns a cell only for a row that is on screen, so a row further down, such
        // as the 21st, is scrolled to first and then asked for again.
        if (!screen->listView->cellForRowAtIndexPath({section, 0})) {
            screen->listView->scrollToRowAtIndexPath({section, 0}, kit::TableViewScrollPosition::Top, false);
        }
        return std::dynamic_pointer_cast<WithdrawRecordsCell>(
            screen->listView->cellForRowAtIndexPath({section, 0}));
    }
    // Amount, status and time of a row.
    std::vector<std::string> texts(int section) {
        auto row = cell(section);
        // A missing row gives an empty vector, which fails a comparison with three texts instead
        // of dereferencing null.
        if (!row) return {};
        return {row->moneyLabel->text(), row->stateLabel->text(), row->timeLabel->text()};
    }
    // An empty result stands for no visible banner, which is how tests check that nothing was
    // reported.
    std::string bannerText() const { return driver.banner().visible ? driver.banner().text : ""; }

    void choose(int index) {
        // A failed ASSERT leaves only this helper, not the test that called it, so the test goes
        // on to its own checks.
        ASSERT_TRUE(driver.openComboBox(screen->comboBox));
        ASSERT_TRUE(driver.pickComboRow(screen->comboBox, index));
    }

    // Declared first and so destroyed last: members go in reverse order, and the zone stays in
    // force while the screen and the transport are released.
    kit::ScopedDeviceTimeZone zone_;
    kit::testing::ScopedScriptedTransport transport;
    kit::testing::Driver driver;
    std::shared_ptr<kit::ViewController> root;
    std::shared_ptr<BaseNavigationVC> navigation;
    std::shared_ptr<kit::Window> window;
    std::shared_ptr<WithdrawRecordsViewController> screen;
};

// ---- The first requests and the rows

TEST_F(WithdrawRecordsTest, RechargesAskTheirFirstPageAndShowTheirRows) {
    show(true);
    EXPECT_EQ(screen->title(), "充值记录");
    EXPECT_EQ(screen->comboBox->text(), "全部");
    EXPECT_EQ(screen->comboBox->rows(), (std::vector<std::string>{"全部", "充值成功", "充值失败"}));
    // The field reads as today although no date has been chosen; the request below still sends an
    // empty endDate.
    EXPECT_EQ(screen->endTimeText->text(), "今天");
    EXPECT_EQ(screen->startTimeText->text(), "");
    ASSERT_EQ(transport->count(), 1u);
    EXPECT_EQ(transport->request(0).path, "/app/services");
    EXPECT_EQ(lastSent(), (Params{{"OPT", "174"},
                                  {"userId", "10086"},
                                  {"status", "0"},
                                  {"startDate", ""},
                                  {"endDate", ""},
                                  {"currPage", "1"}}));
    EXPECT_EQ(driver.hud().label, "加载中...");

    respondLast(rechargeReply({recharge("100.5", true), recharge("20", false)}));
    EXPECT_FALSE(driver.hud().shown);
    ASSERT_EQ(rows(), 2u);
    EXPECT_EQ(texts(0), (std::vector<std::string>{"￥ 100.5", "成功", "07-02"}));
    EXPECT_EQ(texts(1), (std::vector<std::string>{"￥ 20", "失败", "07-02"}));
    EXPECT_EQ(bannerText(), "");
}

TEST_F(WithdrawRecordsTest, WithdrawalsAskTheirFirstPageAndShowEveryStatus) {
    show(false);
    EXPECT_EQ(screen->title(), "提现记录");
    EXPECT_EQ(screen->comboBox->rows(),
              (std::vector<std::string>{"全部", "待审核", "待付款", "已付款", "未通过", "取消提现"}));
    ASSERT_EQ(transport->count(), 1u);
    EXPECT_EQ(lastSent(), (Params{{"OPT", "146"},
                                  {"body", ""},
                                  {"user_id", "10086"},
                                  {"type", ""},
                                  {"beginTime", ""},
                                  {"endTime", ""},
                                  {"currPage", "1"}}));

    // The last two codes, 7 and -3, lie outside the known range of -2 to 2 and must give a blank
    // state without losing the row.
    const std::vector<std::pair<int, std::string>> statuses{
        {-2, "取消提现"}, {-1, "未通过"}, {0, "待审核"}, {1, "待付款"}, {2, "已付款"}, {7, ""}, {-3, ""}};
    std::vector<std::string> records;
    for (const auto& [status, text] : statuses) records.push_back(withdrawal("500.00", status));
    respondLast(withdrawReply(records));
    ASSERT_EQ(rows(), statuses.size());
    for (std::size_t i = 0; i < statuses.size(); ++i) {
        EXPECT_EQ(texts(static_cast<int>(i)),
                  (std::vector<std::string>{"￥ 500.00", statuses[i].second, "07-02"}))
            << statuses[i].first;
    }
}

TEST_F(WithdrawRecordsTest, AReusedRowKeepsNothingOfItsEarlierRecord) {
    show(false);
    respondLast(withdrawReply({withdrawal("1", 1)}));
    auto first = cell(0);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->stateLabel->text(), "待付款");
    ASSERT_TRUE(driver.pullToRefresh(screen->listView));
    // The second record has no time and an unknown status, so any text left from the first record
    // would show up in those two labels.
    respondLast(withdrawReply({R"({"amount": "2", "status": 9})"}));
    auto second = cell(0);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second, first);  // the same row, reused
    EXPECT_EQ(second->stateLabel->text(), "");
    EXPECT_EQ(second->timeLabel->text(), "");
    EXPECT_EQ(second->moneyLabel->text(), "￥ 2");
}

// ---- The chooser and paging

TEST_F(WithdrawRecordsTest, EachChooserItemSendsItsCode) {
    struct Case {
        bool recharges;
        int index;
        const char* key;
        const char* sent;
    };
    // The codes do not follow the item order. For recharges, item 1 (success) sends 2 and item 2
    // (failure) sends 1; for withdrawals, items 1 to 5 send 0, 1, 2, -1 and -2. The first item
    // means all, sent as 0 for recharges but as an empty string for withdrawals.
    const std::vector<Case> cases{
        {true, 1, "status", "2"}, {true, 2, "status", "1"}, {true, 0, "status", "0"},
        {false, 1, "type", "0"},  {false, 2, "type", "1"},  {false, 3, "type", "2"},
        {false, 4, "type", "-1"}, {false, 5, "type", "-2"}, {false, 0, "type", ""},
    };
    for (const Case& c : cases) {
        show(c.recharges);
        respondLast(c.recharges ? rechargeReply({}) : withdrawReply({}));  // the HUD goes
        const std::size_t before = transport->count();
        choose(c.index);
        // Index 0 is already selected on a new screen, and picking it again must still send a
        // request.
        ASSERT_EQ(transport->count(), before + 1) << c.index;
        EXPECT_EQ(lastSent().at(c.key), c.sent) << c.recharges << " " << c.index;
        EXPECT_EQ(lastSent().at("currPage"), "1");
        EXPECT_EQ(screen->comboBox->text(), screen->dataArr[static_cast<std::size_t>(c.index)]);
    }
}

TEST_F(WithdrawRecordsTest, AStatusChangeAfterTwoPullUpsAsksPageOneAndShowsOnlyItsRows) {
    show(true);
    respondLast(rechargePage(10));
    ASSERT_TRUE(driver.loadMore(screen->listView));
    EXPECT_EQ(lastSent().at("currPage"), "2");
    respondLast(rechargePage(10, 11));
    ASSERT_TRUE(driver.loadMore(screen->listView));
    EXPECT_EQ(lastSent().at("currPage"), "3");
    respondLast(rechargePage(3, 21));
    ASSERT_EQ(rows(), 23u);
    // Three pages of 10, 10 and 3 rows make 23, so section 20 is the first row of page 3 and shows
    // 21. This proves that pages are appended in order.
    EXPECT_EQ(texts(20)[0], "￥ 21");

    choose(2);
    EXPECT_EQ(rows(), 0u);  // emptied at once
    EXPECT_EQ(lastSent().at("currPage"), "1");
    EXPECT_EQ(lastSent().at("status"), "1");
    respondLast(rechargeReply({recharge("7", false)}));
    ASSERT_EQ(rows(), 1u);
    EXPECT_EQ(texts(0), (std::vector<std::string>{"￥ 7", "失败", "07-02"}));

    // The next pull-up goes on from page 1 under the new status.
    ASSERT_TRUE(driver.loadMore(screen->listView));
    EXPECT_EQ(lastSent().at("currPage"), "2");
    EXPECT_EQ(lastSent().at("status"), "1");
}

TEST_F(WithdrawRecordsTest, MissingOrNullRecordsEmptyOnlyAPageOneList) {
    // The first variant leaves the records member out altogether, the second sends it as null;
    // both must be treated alike in either mode.
    for (const char* records : {"", R"(, "records": null)"}) {
        for (bool recharges : {true, false}) {
            show(recharges);
            respondLast(recharges ? rechargePage(3)
                                  : withdrawReply({withdrawal("1", 0), withdrawal("2", 0)}));
            const std::size_t loaded = rows();
            ASSERT_GT(loaded, 0u);
            const std::string reply = std::string(R"({"error": "-1")") + records + "}";

            // A later page without records adds nothing and drops nothing.
            ASSERT_TRUE(driver.loadMore(screen->listView));
            respondLast(reply);
            EXPECT_EQ(rows(), loaded) << records << recharges;
            // An empty page neither.
            ASSERT_TRUE(driver.loadMore(screen->listView));
            respondLast(recharges ? rechargeReply({}) : withdrawReply({}));
            EXPECT_EQ(rows(), loaded);

            // Page 1 without records: the list is empty.
            ASSERT_TRUE(driver.pullToRefresh(screen->listView));
            EXPECT_EQ(lastSent().at("currPage"), "1");
            respondLast(reply);
            EXPECT_EQ(rows(), 0u) << records << recharges;
            EXPECT_EQ(bannerText(), "");
        }
    }
}

// Replies of the wrong shape read as no records or as empty dates.
TEST_F(WithdrawRecordsTest, BadRepliesNeverCrash) {
    struct Case {
        bool recharges;
        std::string reply;
        std::size_t rows;
    };
    // Several cases give one mode the container of the other, an object for recharges or an array
    // for withdrawals. Array elements that are not objects are skipped, so [null, 3, "x", []]
    // yields no rows, while an empty object still counts as a record and yields one.
    const std::vector<Case> cases{
        {true, R"({"error": "-1", "records": "none"})", 0},
        {true, R"({"error": "-1", "records": {"page": []}})", 0},
        {true, R"({"error": "-1", "records": [null, 3, "x", []]})", 0},
        {false, R"({"error": "-1", "records": []})", 0},
        {false, R"({"error": "-1", "records": {"page": null}})", 0},
        {false, R"({"error": "-1", "records": {"page": {"a": 1}}})", 0},
        {false, R"({"error": "-1", "records": "x"})", 0},
        {true, R"({"error": "-1", "records": [{}]})", 1},
        {false, R"({"error": "-1", "records": {"page": [{"status": "x", "amount": null}]}})", 1},
    };
    for (const Case& c : cases) {
        show(c.recharges);
        respondLast(c.reply);
        EXPECT_EQ(rows(), c.rows) << c.reply;
        if (c.rows > 0) {
            // Opening the fold reads the record's detail fields as well, so missing values are
            // exercised there and not just in the row.
            ASSERT_TRUE(driver.tapRow(screen->listView, 0, 0)) << c.reply;
            EXPECT_TRUE(screen->listView->isFoldOpen());
        }
    }

    // Time objects missing, null, of the wrong type: empty dates, the rest shows.
    const std::vector<std::string> times{R"("time": null)",
                                         R"("time": "1719905400000")",
                                         R"("time": 1719905400000)",
                                         R"("time": [1719905400000])",
                                         R"("time": {"time": null})",
                                         R"("time": {"time": "soon"})",
                                         R"("time": {})"};
    for (const auto& time : times) {
        show(true);
        // The first eight characters are the key, colon and space, so substr(8) reuses the bare
        // value: "time": null also gives "completed_time": null. The number 1 for is_completed
        // must read as success.
        respondLast(R"({"error": "-1", "records": [{"amount": 5, "is_completed": 1, )" + time +
                    R"(, "completed_time": )" + time.substr(8) + "}]}");
        ASSERT_EQ(rows(), 1u) << time;
        EXPECT_EQ(texts(0), (std::vector<std::string>{"￥ 5", "成功", ""})) << time;
        ASSERT_TRUE(driver.tapRow(screen->listView, 0, 0));
        // The label must stay, with nothing after its colon and space, rather than disappear when
        // its date cannot be read.
        ASSERT_NE(driver.findByText("付款时间: "), nullptr) << time;
        EXPECT_NE(driver.findByText("成功时间: "), nullptr) << time;
    }
}

// ---- Failures

TEST_F(WithdrawRecordsTest, ARefusalShowsItsMessageAndKeepsTheList) {
    show(true);
    respondLast(rechargePage(2));
    ASSERT_TRUE(driver.pullToRefresh(screen->listView));
    respondLast(R"({"error": "-2", "msg": "查询过于频繁"})");
    EXPECT_EQ(bannerText(), "失败 -> 查询过于频繁");
    EXPECT_EQ(driver.banner().kind, kit::BannerKind::Error);
    EXPECT_EQ(rows(), 2u);
    EXPECT_FALSE(kit::RefreshHeader::of(*screen->listView)->isRefreshing());
    EXPECT_FALSE(driver.hud().shown);

    ASSERT_TRUE(driver.loadMore(screen->listView));
    // The error is a number here and msg is missing: it still counts as a refusal, and the banner
    // shows its prefix with nothing behind it.
    respondLast(R"({"error": 1, "records": []})");
    EXPECT_EQ(bannerText(), "失败 -> ");
    EXPECT_EQ(rows(), 2u);
    EXPECT_FALSE(kit::LoadMoreFooter::of(*screen->listView)->isRefreshing());
}

TEST_F(WithdrawRecordsTest, TransportFailureNoNetworkAndLeaving) {
    show(false);
    // Index 0 is the request for the first page, the only one sent so far.
    transport->fail(0, kit::Error::timedOut());
    drain();
    EXPECT_EQ(bannerText(), "网络异常");
    EXPECT_FALSE(driver.hud().shown);

    kit::Reachability::setNetworkAvailable(false);
    const std::size_t before = transport->count();
    ASSERT_TRUE(driver.pullToRefresh(screen->listView));
    // Offline, the pull is turned down before anything is sent, so the header and the HUD must be
    // ended without waiting for a reply.
    EXPECT_EQ(transport->count(), before);
    EXPECT_EQ(bannerText(), "无可用网络");
    EXPECT_FALSE(kit::RefreshHeader::of(*screen->listView)->isRefreshing());
    EXPECT_FALSE(driver.hud().shown);

    // Leaving cancels the request in flight, silently.
    kit::Reachability::setNetworkAvailable(true);
    // The offline banner has to be gone first, or the check for silence after leaving would find
    // its old text.
    advance(10);  // the banner goes
    ASSERT_TRUE(driver.pullToRefresh(screen->listView));
    navigation->popViewController(false);
    drain();
    EXPECT_TRUE(transport->wasCancelled(transport->count() - 1));
    EXPECT_EQ(bannerText(), "");
    EXPECT_FALSE(driver.hud().shown);
}

TEST_F(WithdrawRecordsTest, WithoutAUserThePromptAndNothingSent) {
    logOut();
    show(true);
    EXPECT_EQ(transport->count(), 0u);
    auto alert = driver.topAlert();
    ASSERT_NE(alert, nullptr);
    EXPECT_EQ(alert->title, ReLogin::kTitle);
    EXPECT_EQ(alert->message, ReLogin::kExpiredMessage);
}

// ---- Folds

TEST_F(WithdrawRecordsTest, ARowOpensItsRechargeDetailsAndTurnsItsArrow) {
    show(true);
    respondLast(rechargeReply({recharge("1", true), recharge("2", false)}));
    auto row = cell(1);
    ASSERT_NE(row, nullptr);
    // The driver takes the row before the section, the reverse of IndexPath: 0, 1 here is the
    // IndexPath {1, 0} expected below.
    ASSERT_TRUE(driver.tapRow(screen->listView, 0, 1));
    ASSERT_TRUE(screen->listView->isFoldOpen());
    EXPECT_EQ(screen->listView->foldIndexPath(), (kit::IndexPath{1, 0}));
    auto content = screen->listView->foldContentView();
    ASSERT_NE(content, nullptr);
    EXPECT_EQ(content->frame().height(), 60);
    std::vector<std::string> lines;
    for (const auto& line : content->subviews()) lines.push_back(driver.textOf(*line));
    // 15:30 is shown as 15:30, not 03:30.
    EXPECT_EQ(lines, (std::vector<std::string>{"充值类型: 宝付支付", "付款时间: 2024-07-02 15:30:00",
                                               "成功时间: 2024-07-02 15:35:00"}));
    // The selection is cleared at once while the fold is open. The turned arrow and the locked
    // scrolling last until the fold closes, so both are checked again afterwards.
    EXPECT_FALSE(screen->listView->indexPathForSelectedRow().has_value());
    EXPECT_NE(row->moreBtn->transform, kit::Transform::identity());
    EXPECT_FALSE(screen->listView->scrollEnabled);

    ASSERT_TRUE(driver.tapOutsideFold(screen->listView));
    advance(0.3);
    EXPECT_FALSE(screen->listView->isFoldOpen());
    EXPECT_EQ(row->moreBtn->transform, kit::Transform::identity());
    EXPECT_TRUE(screen->listView->scrollEnabled);

    // The arrow itself opens the fold too.
    ASSERT_TRUE(driver.tap(cell(0)->moreBtn));
    EXPECT_EQ(screen->listView->foldIndexPath(), (kit::IndexPath{0, 0}));
}

TEST_F(WithdrawRecordsTest, AWithdrawalFoldShowsItsApplicationDay) {
    show(false);
    respondLast(withdrawReply({withdrawal("1", 2)}));
    ASSERT_TRUE(driver.tapRow(screen->listView, 0, 0));
    auto content = screen->listView->foldContentView();
    ASSERT_NE(content, nullptr);
    EXPECT_EQ(content->frame().height(), 40);
    ASSERT_EQ(content->subviews().size(), 1u);
    // Only the day is shown, although the record's time also holds 15:30.
    EXPECT_EQ(driver.textOf(*content->subviews()[0]), "申请时间: 2024-07-02");
}

// ---- Dates

TEST_F(WithdrawRecordsTest, ConfirmingAnUnturnedPickerStoresTodayForTheEditedBound) {
    show(true);
    respondLast(rechargePage(2));
    ASSERT_TRUE(driver.tap(screen->endTimeText));
    // The tap opens the date picker instead of starting text editing. The value 1 in currValue
    // marks the end field as the one being edited; the start field uses 0.
    EXPECT_FALSE(screen->endTimeText->isFirstResponder());
    EXPECT_EQ(screen->currValue, 1);
    EXPECT_DOUBLE_EQ(screen->backView->alpha, 0.5);
    EXPECT_FALSE(screen->timeView->hidden);
    EXPECT_EQ(screen->timeView->frame().y(), screen->view()->bounds().height() - 220);
    advance(0.3);

    const std::size_t before = transport->count();
    ASSERT_TRUE(driver.tapButton("确定"));
    // The manual clock's day in GMT+8.
    const std::string today = kit::formatDate(1'700'000'000.0, "yyyy-MM-dd", kit::TimeZone::gmt8());
    EXPECT_EQ(screen->endTimeText->text(), today);
    // The old rows go as soon as the new bound is confirmed, before any reply has arrived.
    EXPECT_EQ(rows(), 0u);
    ASSERT_EQ(transport->count(), before + 1);
    EXPECT_EQ(lastSent().at("endDate"), today);
    EXPECT_EQ(lastSent().at("startDate"), "");
    EXPECT_EQ(lastSent().at("currPage"), "1");
    // The backdrop's alpha is 0 straight away, but the picker view is hidden only after its 0.3
    // seconds of closing, hence the advance before the next check.
    EXPECT_DOUBLE_EQ(screen->backView->alpha, 0);
    advance(0.3);
    EXPECT_TRUE(screen->timeView->hidden);
}

TEST_F(WithdrawRecordsTest, TheTurnedPickerWritesItsBoundAndCancelKeepsIt) {
    show(false);
    // Touches wait for the first page.
    EXPECT_FALSE(driver.tap(screen->startTimeText));
    respondLast(withdrawReply({}));
    ASSERT_TRUE(driver.tap(screen->startTimeText));
    advance(0.3);
    EXPECT_EQ(screen->currValue, 0);
    // 2024-03-01 00:30 in GMT+8, still 29 February in UTC: the day shown is the day kept.
    ASSERT_TRUE(driver.pickDate(screen->datePicker, 1709224200));
    // Turning the picker stores the day at once, before any button is pressed. Cancelling then
    // sends nothing and leaves the field's text alone, but does not take the stored day back.
    EXPECT_EQ(screen->startTime, "2024-03-01");
    const std::size_t before = transport->count();
    ASSERT_TRUE(driver.tapButton("取消"));
    advance(0.3);
    EXPECT_EQ(transport->count(), before);
    EXPECT_EQ(screen->startTimeText->text(), "");

    // The end field: the picker was turned for the start only.
    ASSERT_TRUE(driver.tap(screen->endTimeText));
    advance(0.3);
    ASSERT_TRUE(driver.tapButton("确定"));
    EXPECT_EQ(screen->endTimeText->text(), "");
    // The day stored before the cancel goes out with this request. As the picker has already been
    // turned, confirming the end field does not fill in today, unlike with an unturned picker.
    EXPECT_EQ(lastSent().at("beginTime"), "2024-03-01");
    EXPECT_EQ(lastSent().at("endTime"), "");
}

// Turned or not, the picker's day is read in one zone, its own (GMT+8),
// whatever the device's zone.
TEST_F(WithdrawRecordsTest, TurnedOrNotThePickersDayIsInItsOwnZone) {
    // 2024-07-01 20:00 UTC: already 2 July in GMT+8, still 1 July in UTC and in New York.
    clock().set(1719864000);
    // 2024-03-01 00:30 in GMT+8: still 29 February in UTC and in New York.
    constexpr double kFirstOfMarch = 1709224200;
    struct Case {
        kit::TimeZone device;
        std::optional<double> turnedTo;
        const char* day;
    };
    // In GMT+8 the clock reads 04:00 on 2 July, while in New York it is 16:00 on 1 July. The
    // turned date is 11:30 on 29 February there. Either day would come out one too early if the
    // device's zone were used.
    const Case cases[] = {
        {kit::TimeZone::gmt8(), std::nullopt, "2024-07-02"},
        {kit::TimeZone::fixed(0), std::nullopt, "2024-07-02"},
        {kit::TimeZone::named("America/New_York"), std::nullopt, "2024-07-02"},
        {kit::TimeZone::gmt8(), kFirstOfMarch, "2024-03-01"},
        {kit::TimeZone::fixed(0), kFirstOfMarch, "2024-03-01"},
        {kit::TimeZone::named("America/New_York"), kFirstOfMarch, "2024-03-01"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.device.identifier() + (c.turnedTo ? " turned" : " unturned"));
        // The device zone must change before show builds the screen. It returns to the fixture's
        // zone at the end of each pass.
        kit::ScopedDeviceTimeZone device(c.device);
        show(false);
        // The first page has to be answered before the tap, because the screen takes no touches
        // until then.
        respondLast(withdrawReply({}));
        ASSERT_TRUE(driver.tap(screen->endTimeText));
        advance(0.3);
        if (c.turnedTo) {
            ASSERT_TRUE(driver.pickDate(screen->datePicker, *c.turnedTo));
        }
        ASSERT_TRUE(driver.tapButton("确定"));
        EXPECT_EQ(screen->endTimeText->text(), c.day);
        EXPECT_EQ(lastSent().at("endTime"), c.day);
        advance(0.3);
    }
}

}  // namespace
}  // namespace withdraw_records_view_controller_test
}  // namespace mw
