/*
 * Runs the material list screen against a fake transport, from opening and paging to submitting,
 * cancelling, showing a detail and leaving. A test opens the screen in its own navigation
 * container, triggers requests through the driver, answers or fails them by hand and then looks at
 * the rows, the banner and the parameters sent. Replies arrive just when a test gives them, which
 * lets it hold two requests open and answer them in a chosen order. Page-1 replies replace the
 * rows and later pages add to them, so the order of answers shapes what the next check sees. Two
 * row cell classes are also tested on their own.
 */
#include "borrow/literature_audit_view_controller.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/app_delegate.h"
#include "borrow/audit_data_cell.h"
#include "borrow/literature_audit_table_view_cell.h"
#include "borrow/review_course_details_view_controller.h"
#include "kit/foundation/date_format.h"
#include "kit/net/reachability.h"
#include "kit/testing/driver.h"
#include "kit/ui/alert_view.h"
#include "kit/ui/application.h"
#include "kit/ui/navigation_bar.h"
#include "kit/ui/window.h"
#include "kit/widgets/banner.h"
#include "kit/widgets/load_more_footer.h"
#include "kit/widgets/refresh_header.h"
#include "screen/base_navigation_vc.h"
#include "screen/re_login.h"
#include "screen/string_size.h"
#include "src/net/net_fixture.h"
#include "user/user_info.h"

namespace mw {
namespace literature_audit_view_controller_test {
namespace {

using Json = kit::Json;
using Params = std::map<std::string, std::string>;

// 15 July 2015, 10:00 at GMT+0800.
constexpr long long kJuly15 = 1436925600000;

// Builds one row whose texts derive from the index: index 1 gives mark "m-1001" and sign
// "ms-3001". The status is raw JSON so that a test can also pass strings or other types.
Json material(int index, const Json& status, const std::optional<std::string>& sign = std::nullopt) {
    Json row{{"name", "资料" + std::to_string(index)},
             {"no", "ZL" + std::to_string(index)},
             {"status", status},
             {"strStatus", "未提交"},
             {"expire_time", {{"time", kJuly15}}},
             {"audit_time", nullptr},
             {"time", nullptr},
             {"mark", "m-" + std::to_string(1000 + index)},
             {"credit_score", 10}};
    // Set apart from the literal above so that a caller's sign, even an empty one, wins over the
    // derived one.
    row["sign"] = sign.value_or("ms-" + std::to_string(3000 + index));
    return row;
}

// Indexes run from first upward, so materials(2, 20) holds 20 and 21. Distinct ranges let a test
// tell which reply a row came from.
Json materials(int count, int first = 1) {
    Json page = Json::array();
    for (int index = first; index < first + count; ++index) page.push_back(material(index, 0));
    return page;
}

// Wraps a page as a success: the screen takes error "-1" for success and shows the message of
// other codes.
Json reply(const Json& page) {
    return {{"error", "-1"}, {"msg", ""}, {"page", page}};
}

// Starts with a logged-in user and an empty opener on screen; the list itself is built later, so a
// test can change the login or the network first.
class LiteratureAuditTest : public testing::NetTestCase {
  protected:
    // Fixes the device's zone first. The sample time is 02:00 UTC on 15 July, which a zone far
    // enough west would show as 14 July.
    LiteratureAuditTest() : zone_(kit::TimeZone::gmt8()) {
        kit::Application::shared().reset();
        auto user = kit::make<UserInfo>();
        user->userId = "10086";
        app->userInfo = user;
        kit::Application::shared().setDelegate(app);
        window->setRootViewController(opener);
        window->makeKeyAndVisible();
    }
    ~LiteratureAuditTest() override {
        transport->abandonPending();
        // The banner is shared by the whole process, so one left showing could be read by the next
        // test as its own.
        kit::Banner::shared()->dismiss();
        kit::Application::shared().reset();
    }

    // Must come before open(), as the screen looks for the user when it sends its first request.
    void logOut() { app->userInfo = nullptr; }

    // Presented in a container of its own, as the publishing success page does.
    void open() {
        // Leaves the opening requests unanswered. Use openWith() to start with rows.
        screen = kit::make<LiteratureAuditViewController>();
        navigation = kit::make<BaseNavigationVC>(screen);
        opener->presentViewController(navigation, false);
        drain();
    }
    // Answers the oldest request still on its way.
    void answerFirst(const Json& body) {
        // Requests are numbered in the order sent, so the first pending one is the oldest. With
        // nothing pending this does nothing.
        for (std::size_t index = 0; index < transport->count(); ++index) {
            if (!transport->isPending(index)) continue;
            transport->respond(index, 200, "text/plain", body.dump());
            drain();
            return;
        }
    }
    // Answers every request on its way with `body`, oldest first.
    void answerAll(const Json& body) {
        while (transport->pendingCount() > 0) answerFirst(body);
    }
    // Answers the newest request, unlike answerFirst(). The two differ as soon as two requests are
    // open, as when a submit follows a refresh.
    void answer(const Json& body) {
        transport->respondLast(200, "text/plain", body.dump());
        drain();
    }
    void openWith(const Json& page) {
        open();
        // Opening sends two page-1 requests and both get the same page, so the rows are there
        // once, not twice.
        answerAll(reply(page));
    }
    Params lastSent() const {
        Params params;
        for (const auto& [key, value] : transport->request(transport->count() - 1).query) {
            // These two keys are left out so that tests can compare the whole set of parameters.
            // At least one request must have been sent before calling this.
            if (key != "_t" && key != "_s") params[key] = value;
        }
        return params;
    }
    // Takes a section because each record is a section of its own with a single row 0. Gives null
    // when there is no such row or its cell has another type.
    std::shared_ptr<LiteratureAuditTableViewCell> cell(int section) {
        auto list = screen->tableView;
        list->layoutIfNeeded();
        if (!list->cellForRowAtIndexPath({section, 0}))
            list->scrollToRowAtIndexPath({section, 0}, kit::TableViewScrollPosition::Middle, false);
        return std::dynamic_pointer_cast<LiteratureAuditTableViewCell>(
            list->cellForRowAtIndexPath({section, 0}));
    }
    // Marks identify rows in order, which shows at once whether a reply replaced, added or kept
    // them.
    std::vector<std::string> marks() const {
        std::vector<std::string> result;
        for (const auto& record : screen->dataArrays) result.push_back(record.mark);
        return result;
    }
    // A hidden banner reads as an empty text, so "" in a check means that nothing is shown.
    std::string bannerText() const { return driver.banner().visible ? driver.banner().text : ""; }
    bool refreshing() const {
        // Covers the pull-down header as well as the footer, since either could be left spinning
        // after a failure.
        return kit::RefreshHeader::of(*screen->tableView)->isRefreshing() ||
               kit::LoadMoreFooter::of(*screen->tableView)->isRefreshing();
    }

    // Declared first and so destroyed last: the device's zone changes back after the other members
    // are gone.
    kit::ScopedDeviceTimeZone zone_;
    std::shared_ptr<AppDelegate> app = kit::make<AppDelegate>();
    std::shared_ptr<kit::Window> window = kit::make<kit::Window>();
    std::shared_ptr<kit::ViewController> opener = kit::make<kit::ViewController>();
    // Null until open() runs. Some tests later put a second screen here.
    std::shared_ptr<LiteratureAuditViewController> screen;
    std::shared_ptr<BaseNavigationVC> navigation;
    kit::testing::Driver driver;
};

// ---- Rows

TEST_F(LiteratureAuditTest, OpeningAsksPageOneForTheUserWithEmptyFilters) {
    open();
    EXPECT_EQ(navigation->navigationBar()->displayedTitle(), "借款资料审核认证");
    EXPECT_EQ(navigation->navigationBar()->barTintColor, kit::Color::rgb(58, 164, 249));
    // Once as the view is built and once as it comes into view.
    ASSERT_EQ(transport->count(), 2u);
    // Comparing the whole map also catches a parameter too many, not just a missing or wrong one.
    EXPECT_EQ(lastSent(), (Params{{"OPT", "94"},
                                  {"body", ""},
                                  {"currPage", "1"},
                                  {"id", "10086"},
                                  {"status", ""},
                                  {"productId", ""}}));
    answerAll(reply(materials(3)));
    // Each page-1 reply replaces the rows.
    EXPECT_EQ(marks(), (std::vector<std::string>{"m-1001", "m-1002", "m-1003"}));
    EXPECT_EQ(screen->tableView->rectForRowAtIndexPath({0, 0}).height(), 60);
    // The table gives up 44 points of height, the same 44 that the button bar takes at the bottom.
    EXPECT_EQ(screen->tableView->frame().height(), screen->view()->bounds().height() - 44);
    EXPECT_EQ(screen->bottomView->frame(),
              kit::Rect(0, screen->view()->bounds().height() - 44, screen->view()->bounds().width(), 44));
    // The two buttons side by side about the bar's centre.
    const double centre = screen->bottomView->bounds().width() / 2;
    EXPECT_LT(screen->upButton->frame().maxX(), centre);
    EXPECT_GT(screen->cancelButton->frame().x(), centre);
    // Equal gaps on both sides of the centre, whatever the width of the window.
    EXPECT_DOUBLE_EQ(centre - screen->upButton->frame().maxX(), screen->cancelButton->frame().x() - centre);
}

TEST_F(LiteratureAuditTest, TheValidityWordAndBadgeColourFollowTheStatus) {
    struct Case {
        Json status;
        const char* word;
        // Empty means the label has no background colour at all, which is different from gray.
        std::optional<kit::Color> badge;
    };
    const kit::Color red = kit::Color::redColor();
    const kit::Color blue = kit::Color::rgb(0, 0, 255);
    const kit::Color gray = kit::Color::grayColor();
    // Besides 0 to 4 this covers values without a word or colour (5 and -1), a number sent as text
    // ("3" reads as 3) and text that is no number, which reads as 0 and so gets red.
    const std::vector<Case> cases{
        {0, "（无效）", red},   {1, "（无效）", blue},   {2, "（有效）", gray},
        {3, "（失效）", gray},  {4, "（无效）", gray},   {5, "", std::nullopt},
        {-1, "", std::nullopt}, {"3", "（失效）", gray}, {"文字", "（无效）", red},
    };
    Json page = Json::array();
    // The case's position becomes its section, which is how the loop below finds its row.
    for (std::size_t i = 0; i < cases.size(); ++i)
        page.push_back(material(static_cast<int>(i), cases[i].status));
    openWith(page);
    for (std::size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(cases[i].status.dump());
        const auto row = cell(static_cast<int>(i));
        ASSERT_NE(row, nullptr);
        EXPECT_EQ(row->validLabel->text(), cases[i].word);
        EXPECT_EQ(row->stateLabel->backgroundColor, cases[i].badge);
        EXPECT_EQ(row->stateLabel->text(), "未提交");
        EXPECT_EQ(row->accessoryType, kit::TableViewCellAccessoryType::DisclosureIndicator);
    }
}

TEST_F(LiteratureAuditTest, TheCellsOwnColoursAndAReusedRowKeepsNoColour) {
    const auto row = kit::make<LiteratureAuditTableViewCell>(kit::TableViewCellStyle::Default, "cellid");
    // These are the colours the cell picks by itself. They differ from those on the list for 3 and
    // 4: red here, gray there.
    const std::vector<std::pair<std::int64_t, kit::Color>> own{{0, kit::Color::redColor()},
                                                               {1, kit::Color::rgb(0, 0, 255)},
                                                               {2, kit::Color::grayColor()},
                                                               {3, kit::Color::redColor()},
                                                               {4, kit::Color::redColor()}};
    for (const auto& [status, colour] : own) {
        row->setStatus(status);
        EXPECT_EQ(row->stateLabel->backgroundColor, colour) << status;
    }
    // Comes after status 4, which left the badge red; an unknown status leaves it red.
    row->setStatus(7);
    EXPECT_EQ(row->stateLabel->backgroundColor, kit::Color::redColor());

    openWith(Json::array({material(1, 1)}));
    const auto before = cell(0);
    // Swaps status 1, which is blue, for 9, which has no colour, on the same row.
    ASSERT_TRUE(driver.pullToRefresh(screen->tableView));
    answer(reply(Json::array({material(1, 9)})));
    const auto after = cell(0);
    // Makes sure that the very same cell object was reused; with a new cell the next two checks
    // would prove nothing about leftovers.
    EXPECT_EQ(after, before);
    EXPECT_EQ(after->stateLabel->backgroundColor, std::nullopt);
    EXPECT_EQ(after->validLabel->text(), "");
}

TEST_F(LiteratureAuditTest, TheValidityWordStandsFivePointsAfterTheMeasuredName) {
    // Status 2 gives both rows a word to place; just the length of the name differs.
    Json page = Json::array({material(1, 2), material(2, 2)});
    page[0]["name"] = "身份";
    page[1]["name"] = "学历认证与技术职称认证";
    openWith(page);
    for (int section = 0; section < 2; ++section) {
        const auto row = cell(section);
        // Measured with the title's own font and height, so the expected place follows the text:
        // title's x, plus measured width, plus 5.
        const double width =
            StringSize::widthWithFont(page[section]["name"].get<std::string>(), kit::Font::boldSystemFont(14),
                                      row->titleLabel->frame().height());
        EXPECT_EQ(row->validLabel->frame().x(), row->titleLabel->frame().x() + width + 5) << section;
        EXPECT_EQ(row->titleLabel->text(), page[section]["name"]);
        EXPECT_EQ(row->titleLabel->font(), kit::Font::boldSystemFont(14));
        EXPECT_EQ(row->validLabel->font(), kit::Font::boldSystemFont(14));
    }
    // Two characters against eleven: a fixed position would satisfy neither this nor the sums
    // above.
    EXPECT_GT(cell(1)->validLabel->frame().x(), cell(0)->validLabel->frame().x());
}

TEST_F(LiteratureAuditTest, TheExpiryShowsOnlyWhenTheRowHasOne) {
    // Three forms of the field: a time, an explicit null and no key at all. The last two must look
    // alike.
    Json page = Json::array({material(1, 0), material(2, 0), material(3, 0)});
    page[1]["expire_time"] = nullptr;
    page[2].erase("expire_time");
    openWith(page);
    EXPECT_EQ(cell(0)->timeLabel->text(), "2015-07-15  到期");
    EXPECT_EQ(cell(1)->timeLabel->text(), "");
    EXPECT_EQ(cell(2)->timeLabel->text(), "");
    EXPECT_EQ(cell(0)->timeLabel->textColor, kit::Color::grayColor());
}

// ---- Paging

TEST_F(LiteratureAuditTest, PullUpsAddPagesAndAFailedOneAsksTheSamePageAgain) {
    openWith(materials(2));
    ASSERT_TRUE(driver.loadMore(screen->tableView));
    // Page 1 has been read, so the next is 2. Its row, index 10, goes after the first two.
    EXPECT_EQ(lastSent().at("currPage"), "2");
    answer(reply(materials(1, 10)));
    EXPECT_EQ(marks(), (std::vector<std::string>{"m-1001", "m-1002", "m-1010"}));

    struct Failure {
        const char* what;
        std::function<void()> fail;
    };
    // One request gets no reply and the other gets a refusal; both must end the same way.
    const std::vector<Failure> failures{
        {"transport", [&] { transport->failLast(kit::Error::timedOut()); }},
        {"refused",
         [&] {
             transport->respondLast(200, "text/plain", Json{{"error", "1"}, {"msg", "忙"}}.dump());
         }},
    };
    for (const auto& failure : failures) {
        SCOPED_TRACE(failure.what);
        ASSERT_TRUE(driver.loadMore(screen->tableView));
        // Still 3 in the second round, because the failure in the first did not count as a page
        // read.
        EXPECT_EQ(lastSent().at("currPage"), "3");
        failure.fail();
        drain();
        EXPECT_FALSE(refreshing());
        EXPECT_EQ(screen->cursor.pagesRead(), 2);
        // Clears this round's message so that it cannot be taken for the next one's.
        kit::Banner::shared()->dismiss();
    }
    // Global state, switched back on below so that the following pull-ups can send again.
    kit::Reachability::setNetworkAvailable(false);
    const std::size_t sent = transport->count();
    ASSERT_TRUE(driver.loadMore(screen->tableView));
    // Without a network the pull-up stops before sending, and the footer must stop spinning
    // although no reply will come.
    EXPECT_EQ(transport->count(), sent);
    EXPECT_EQ(bannerText(), "无可用网络");
    EXPECT_FALSE(refreshing());
    kit::Reachability::setNetworkAvailable(true);
    kit::Banner::shared()->dismiss();

    // A later page without rows changes nothing, so the next pull-up asks for
    // it again; a page 1 without rows empties the list.
    ASSERT_TRUE(driver.loadMore(screen->tableView));
    EXPECT_EQ(lastSent().at("currPage"), "3");
    answer(reply(Json::array()));
    // The three rows read so far stay. An empty page is not counted either, which is why 3 is
    // asked for once more.
    EXPECT_EQ(screen->tableView->numberOfSections(), 3);
    ASSERT_TRUE(driver.loadMore(screen->tableView));
    EXPECT_EQ(lastSent().at("currPage"), "3");
    answer(reply(materials(1, 30)));
    // Page 3 now brings one row, making 3 + 1 = 4.
    EXPECT_EQ(screen->tableView->numberOfSections(), 4);
    ASSERT_TRUE(driver.pullToRefresh(screen->tableView));
    EXPECT_EQ(lastSent().at("currPage"), "1");
    answer(reply(Json::array()));
    EXPECT_EQ(screen->tableView->numberOfSections(), 0);
}

// ---- Submitting and cancelling

TEST_F(LiteratureAuditTest, SubmitSendsTheLastRowsSignAndReloadsPageOne) {
    Json first = materials(3);
    openWith(first);
    // The sign comes from the last of the three rows, index 3.
    EXPECT_EQ(screen->signStr, "ms-3003");
    // After a pull-up it is the last row of that page.
    ASSERT_TRUE(driver.loadMore(screen->tableView));
    answer(reply(materials(2, 20)));
    // Indexes 20 and 21 were added, so the sign moves on to 21, the new last row.
    EXPECT_EQ(screen->signStr, "ms-3021");

    ASSERT_TRUE(driver.tapButton("提交审核"));
    EXPECT_EQ(lastSent(), (Params{{"OPT", "159"}, {"body", ""}, {"userId", "10086"}, {"sign", "ms-3021"}}));
    EXPECT_EQ(screen->typeNum, LiteratureAuditViewController::kRequestSubmit);
    // Counted with the submit already sent, so the reload shows up as exactly one more.
    const std::size_t sent = transport->count();
    // The code is a number here and a string elsewhere; both forms of -1 count as success.
    answer({{"error", -1}, {"msg", "提交成功，请等待审核"}});
    EXPECT_EQ(bannerText(), "提交成功，请等待审核");
    ASSERT_EQ(transport->count(), sent + 1);
    EXPECT_EQ(lastSent().at("OPT"), "94");
    EXPECT_EQ(lastSent().at("currPage"), "1");
    answer(reply(materials(1)));
    // The reload starts again at page 1, so the five rows give way to the single one in its reply.
    EXPECT_EQ(marks(), (std::vector<std::string>{"m-1001"}));
}

TEST_F(LiteratureAuditTest, ARowWithoutSignLeavesTheSubmitsSignEmpty) {
    Json page = materials(2);
    // Removed from the last row on purpose: the sign must become empty and not fall back to
    // "ms-3001" of the row before.
    page[1].erase("sign");
    openWith(page);
    EXPECT_EQ(screen->signStr, "");
    ASSERT_TRUE(driver.tapButton("提交审核"));
    EXPECT_EQ(lastSent().at("sign"), "");
    // A code other than -1 shows the server's message and leaves both rows in place.
    answer({{"error", "-8"}, {"msg", "该资料不存在"}});
    EXPECT_EQ(bannerText(), "该资料不存在");
    EXPECT_EQ(screen->tableView->numberOfSections(), 2);
}

TEST_F(LiteratureAuditTest, CancelShowsItsMessageAndDoesNotReload) {
    openWith(materials(2));
    ASSERT_TRUE(driver.tapButton("取消上传"));
    EXPECT_EQ(lastSent(), (Params{{"OPT", "160"}, {"body", ""}, {"userId", "10086"}}));
    // Unlike a submit, a successful cancel sends no further request, so this count must hold after
    // the reply.
    const std::size_t sent = transport->count();
    answer({{"error", "-1"}, {"msg", "已取消上传"}});
    EXPECT_EQ(bannerText(), "已取消上传");
    EXPECT_EQ(transport->count(), sent);
    EXPECT_EQ(screen->tableView->numberOfSections(), 2);
}

// A list reply read after a submit was sent is still a list reply, and a
// submit's reply after a reload was sent is still a submit.
TEST_F(LiteratureAuditTest, RepliesAreReadByTheRequestThatProducedThem) {
    openWith(materials(2));
    // Two requests are now open, the list first and the submit second.
    ASSERT_TRUE(driver.pullToRefresh(screen->tableView));
    ASSERT_TRUE(driver.tapButton("提交审核"));
    // Answers the list while the submit is the latest request. Reading it as a submit would show a
    // banner and leave the old rows.
    answerFirst(reply(materials(3, 5)));
    EXPECT_EQ(marks(), (std::vector<std::string>{"m-1005", "m-1006", "m-1007"}));
    EXPECT_EQ(bannerText(), "");
    answer({{"error", "-1"}, {"msg", "提交成功"}});
    EXPECT_EQ(bannerText(), "提交成功");
    // The submit's reload.
    EXPECT_EQ(lastSent().at("OPT"), "94");
}

// ---- Opening a material

TEST_F(LiteratureAuditTest, ARowOpensItsDetailWithItsRecord) {
    openWith(materials(3));
    // Row 0 of section 1, which is the second record, "m-1002".
    ASSERT_TRUE(driver.tapRow(screen->tableView, 0, 1));
    EXPECT_TRUE(navigation->lastOperationAnimated());
    drain();
    // The selection must be cleared, or the row would still be marked on return.
    EXPECT_FALSE(screen->tableView->indexPathForSelectedRow());
    const auto detail =
        std::dynamic_pointer_cast<ReviewCourseDetailsViewController>(navigation->topViewController());
    ASSERT_NE(detail, nullptr);
    ASSERT_TRUE(detail->literatureAudit.has_value());
    EXPECT_EQ(detail->literatureAudit->mark, "m-1002");
    EXPECT_EQ(detail->literatureAudit->status, 0);

    // Coming back reloads page 1.
    const std::size_t sent = transport->count();
    navigation->popViewController(false);
    drain();
    EXPECT_EQ(transport->count(), sent + 1);
    EXPECT_EQ(lastSent().at("currPage"), "1");
}

// ---- Back and failures

TEST_F(LiteratureAuditTest, BackDismissesThePresentedListAndPopsAPushedOne) {
    openWith(materials(1));
    // Left unanswered, so that the screen is dismissed with a request open.
    ASSERT_TRUE(driver.pullToRefresh(screen->tableView));
    EXPECT_EQ(screen->navigationItem()->leftBarButtonItem()->image->name(), "nav_back");
    ASSERT_TRUE(driver.tap(navigation->navigationBar()->leftItemViews().at(0)));
    // Lets the dismissal finish before the opener is asked what it presents.
    driver.advance(1);
    EXPECT_EQ(opener->presentedViewController(), nullptr);
    // The reload on its way is cancelled and shows nothing.
    EXPECT_EQ(bannerText(), "");
    // The screen object is still held by the fixture, so its row can be read after it has left the
    // window.
    EXPECT_EQ(screen->tableView->numberOfSections(), 1);

    // Pushed onto another screen's stack (as the bid detail does).
    const auto root = kit::make<kit::ViewController>();
    const auto stack = kit::make<BaseNavigationVC>(root);
    opener->presentViewController(stack, false);
    drain();
    screen = kit::make<LiteratureAuditViewController>();
    stack->pushViewController(screen, false);
    drain();
    ASSERT_TRUE(driver.tap(stack->navigationBar()->leftItemViews().at(0)));
    driver.advance(1);
    EXPECT_EQ(stack->topViewController(), root);
    EXPECT_EQ(opener->presentedViewController(), stack);
}

TEST_F(LiteratureAuditTest, WithoutAUserThePromptAndNothingSent) {
    logOut();
    open();
    // The check for a user comes before sending, so not even a refused request goes out.
    EXPECT_EQ(transport->count(), 0u);
    ASSERT_NE(driver.topAlert(), nullptr);
    EXPECT_EQ(driver.topAlert()->message, ReLogin::kExpiredMessage);
    EXPECT_FALSE(refreshing());
    // The prompt lies over the page until it is turned down, and so does any
    // the buttons bring.
    while (driver.topAlert()) {
        ASSERT_TRUE(driver.tapAlertButton("取消"));
    }
    for (const char* button : {"提交审核", "取消上传"}) {
        ASSERT_TRUE(driver.tapButton(button)) << button << ": " << driver.lastRefusal();
        EXPECT_EQ(transport->count(), 0u) << button;
        while (driver.topAlert()) {
            ASSERT_TRUE(driver.tapAlertButton("取消"));
        }
    }
}

TEST_F(LiteratureAuditTest, RefusalsAndFailuresKeepTheRows) {
    openWith(materials(2));
    ASSERT_TRUE(driver.pullToRefresh(screen->tableView));
    // Carries five rows along with the refusal: they must be ignored, leaving the two that were
    // there.
    answer({{"error", "1"}, {"msg", "系统繁忙"}, {"page", materials(5)}});
    EXPECT_EQ(bannerText(), "系统繁忙");
    EXPECT_EQ(screen->tableView->numberOfSections(), 2);
    kit::Banner::shared()->dismiss();

    // A cancel whose reply was lost keeps the rows and says it did not
    // finish; the list is read again, and the next tap asks again at once.
    const auto sentOf = [&](const char* operation) {
        std::size_t count = 0;
        for (std::size_t i = 0; i < transport->count(); ++i)
            count += transport->request(i).parameter("OPT") == operation ? 1 : 0;
        return count;
    };
    const std::size_t lists = sentOf("94");
    ASSERT_TRUE(driver.tapButton("取消上传")) << driver.lastRefusal();
    ASSERT_EQ(sentOf("160"), 1u);
    transport->failLast(kit::Error::timedOut());
    drain();
    EXPECT_EQ(driver.banner().kind, kit::BannerKind::Error);
    EXPECT_EQ(bannerText(), "网络异常，撤回资料未完成，请重试");
    EXPECT_EQ(screen->tableView->numberOfSections(), 2);
    // The reply was lost, so the server may or may not have cancelled; reading the list again
    // shows its actual state.
    EXPECT_EQ(sentOf("94"), lists + 1);
    // The reload is still unanswered at this point, so an open list request must not hold back a
    // second cancel.
    ASSERT_TRUE(driver.tapButton("取消上传")) << driver.lastRefusal();
    EXPECT_EQ(sentOf("160"), 2u);
    EXPECT_EQ(driver.topAlert(), nullptr);
}

TEST_F(LiteratureAuditTest, BadRepliesNeverCrashAndReadAsEmpty) {
    struct Case {
        const char* what;
        Json body;
        int sections;
    };
    // Puts a wrong type in each field: numbers for the texts, a text for the time object, an array
    // for the status text.
    const Json wrongRow = {
        {"name", 7},       {"status", nullptr}, {"strStatus", Json::array()}, {"expire_time", "明天"},
        {"mark", nullptr}, {"sign", 12}};
    // The order matters. The last case lacks the error code and so is not a success: its two rows
    // are ignored and the single row of the case before stays, hence 1. Scalars inside a page are
    // skipped, while an empty object still makes a row.
    const std::vector<Case> cases{
        {"no page", {{"error", "-1"}}, 0},
        {"page an object", {{"error", "-1"}, {"page", material(1, 0)}}, 0},
        {"page of scalars", {{"error", "-1"}, {"page", Json::array({"x", 5, nullptr})}}, 0},
        {"a row without keys", {{"error", "-1"}, {"page", Json::array({Json::object()})}}, 1},
        {"a row of wrong types", {{"error", "-1"}, {"page", Json::array({wrongRow})}}, 1},
        {"no error", {{"page", materials(2)}}, 1},
    };
    // The opening requests stay pending, so answerAll() in the first round serves them together
    // with the refresh.
    open();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(driver.pullToRefresh(screen->tableView));
        answerAll(c.body);
        EXPECT_EQ(screen->tableView->numberOfSections(), c.sections);
        kit::Banner::shared()->dismiss();
    }
    // This is the row of wrong types, kept through the last case. Numbers become text, the null
    // status reads as 0, and an unreadable time leaves its label empty.
    const auto row = cell(0);
    EXPECT_EQ(row->titleLabel->text(), "7");
    EXPECT_EQ(row->validLabel->text(), "（无效）");
    EXPECT_EQ(row->timeLabel->text(), "");
    EXPECT_EQ(screen->signStr, "12");
}

TEST(AuditDataCell, HasTheRowsViewsWithoutABadge) {
    const auto row = kit::make<AuditDataCell>(kit::TableViewCellStyle::Default, "cellid");
    EXPECT_EQ(row->contentView()->subviews().size(), 4u);
    // Set to wrong values first, so that the checks below show the layout pass putting the font
    // and colour back and not just the values from construction.
    row->titleLabel->setFont(kit::Font::systemFont(9));
    row->timeLabel->textColor = kit::Color::redColor();
    row->layoutSubviews();
    EXPECT_EQ(row->titleLabel->font(), kit::Font::boldSystemFont(14));
    EXPECT_EQ(row->timeLabel->textColor, kit::Color::grayColor());
}

}  // namespace
}  // namespace literature_audit_view_controller_test
}  // namespace mw
