/*
 * Drives the bid detail screen through a scripted transport, a set clock and simulated taps, and
 * checks the labels, folded pages, pushed screens, alerts and requests that result. The usual path
 * is that open pushes the screen, which sends its load, answer replies to it, and the test then
 * reads the screen through detail or taps it with driver. The full reply comes from secondDetail,
 * and with and without vary one key of it. Order matters, because answer replies to the latest
 * request and so must follow the action that sent it. A test begins without a user, and logIn
 * installs one at the point where the test needs it.
 */
#include "invest/collection_financial_details_view_controller.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/app_delegate.h"
#include "calculator/interestcalculator_view_controller.h"
#include "invest/ask_borrower_view_controller.h"
#include "invest/borrow_details_cell.h"
#include "invest/borrower_information_view_controller.h"
#include "invest/report_view_controller.h"
#include "invest/tender_records_view_controller.h"
#include "kit/foundation/bundle.h"
#include "kit/foundation/date_format.h"
#include "kit/net/reachability.h"
#include "kit/testing/driver.h"
#include "kit/testing/text_fit.h"
#include "kit/ui/alert_view.h"
#include "kit/ui/application.h"
#include "kit/ui/navigation_bar.h"
#include "kit/ui/window.h"
#include "kit/widgets/banner.h"
#include "kit/widgets/image_loader.h"
#include "kit/widgets/share_kit.h"
#include "kit/widgets/share_sheet.h"
#include "messages/send_message_view_controller.h"
#include "screen/base_navigation_vc.h"
#include "screen/hud_manager.h"
#include "src/net/net_fixture.h"
#include "src/test_roles.h"
#include "user/user_info.h"

namespace mw {
namespace collection_financial_details_view_controller_test {
namespace {

using Json = kit::Json;
using Names = std::vector<std::string>;
using Text = std::optional<std::string>;
using Screen = CollectionFinancialDetailsViewController;

const kit::Color kGreen = kit::Color::rgb(0x18, 0xb1, 0x5f);

// 2024-07-01 15:00:00 in GMT+0800.
constexpr double kNow = 1719817200;

// The text is read as GMT+0800, so the result does not depend on the zone of the machine. It must
// be a real moment in exactly this format, because the parsed optional is dereferenced without a
// check.
double moment(const char* text) {
    return *kit::parseDate(text, "yyyy-MM-dd HH:mm:ss", kit::TimeZone::gmt8());
}

// Operation 11 as the server answers it without a user: the bid ends
// 2 days 2 hours 30 minutes after kNow.
Json secondDetail() {
    // The value types are mixed on purpose of the checks below: isVisible comes as 1, "0" and
    // true, counts come as text and as numbers, and picture addresses come both as server paths
    // and as whole URLs. The second material has a null path and the fourth an empty status.
    // Changing a value here changes the expected texts of many tests.
    return Json::parse(R"({
        "error": "-1", "msg": "",
        "borrowTitle": "门店装修短期周转", "purpose": "装修", "borrowtype": "/images/type_credit.png",
        "borrowStatus": 2, "schedules": 45.5, "paymentMode": "按月等额本息", "bidIdSign": "bid-2004",
        "borrowAmount": "80000.00", "annualRate": "12.5", "deadline": "6个月",
        "paymentTime": "2024-08-01 00:00:00.0", "associates": "杭州信达融资担保有限公司",
        "remainTime": "2024-07-03 17:30:00", "vipStatus": 1,
        "borrowDetails": "借款人经营一家餐饮门店，本次借款用于门店装修，到期以经营收入还款。",
        "CBOAuditDetails": "已完成实地考察、征信查询与担保审核。",
        "bidUserIdSign": "borrower-2004", "borrowid": 2004, "borrowerheadImg": "/images/head_2004.png",
        "borrowername": "周敏", "creditRating": "http://cdn.test/credit/A.png",
        "borrowSuccessNum": "12", "borrowFailureNum": "3", "repaymentNormalNum": "10",
        "repaymentOverdueNum": "0",
        "list": [
            {"AuditSubjectName": "身份认证", "auditStatus": "通过审核", "imgpath": "/images/id_2004.png", "isVisible": 1},
            {"AuditSubjectName": "工作认证", "auditStatus": "审核中", "imgpath": null, "isVisible": 1},
            {"AuditSubjectName": "收入认证", "auditStatus": "未通过", "imgpath": "/images/pay_2004.png", "isVisible": "0"},
            {"AuditSubjectName": "房产认证", "auditStatus": "", "imgpath": "http://cdn.test/house.png", "isVisible": true}
        ],
        "registrationTime": "2023-03-15", "SuccessBorrowNum": 5, "NormalRepaymentNum": 18,
        "OverdueRepamentNum": 0, "reimbursementAmount": "26000.00", "BorrowingAmount": "150000.00",
        "FinancialBidNum": 7, "paymentAmount": "0.00", "bonus": "50"
    })");
}

// The reply is taken by value, so the change stays in the returned copy and calls can be nested. A
// key that is absent is added, and passing a null value keeps the key present, unlike without.
Json with(Json reply, const std::string& key, Json value) {
    reply[key] = std::move(value);
    return reply;
}

// Removes the key altogether, which lets a test tell a missing key from a null one. For remainTime
// both leave the label empty, while an empty associates text behaves differently from either.
Json without(Json reply, const std::string& key) {
    reply.erase(key);
    return reply;
}

std::string imageName(const std::shared_ptr<const kit::Image>& image) {
    return image ? image->name() : "(none)";
}

// Holds a window whose navigation stack starts at an empty opener, so the detail screen can be
// pushed and left again within one test. The application, share kit, image loader, banner and HUD
// are shared objects that outlive a test, which is why both the constructor and the destructor
// clear state.
class SecondBidDetailTest : public testing::NetTestCase {
  protected:
    // The application's session, navigator and screen factory, as its delegate installs them.
    const testing::ApplicationRoles applicationRoles;
    SecondBidDetailTest() {
        kit::Application::shared().reset();
        kit::ShareKit::shared().reset();
        kit::ImageLoader::reset();
        // The clock and the served time name the same instant, 15:00 in GMT+0800. The two must be
        // changed together, as the expected time left of 2 days 2 hours 30 minutes is counted from
        // it.
        clock().set(kNow);
        serveTime(R"({"time":"2024-07-01 15:00:00"})");
        window->setRootViewController(navigation);
        window->makeKeyAndVisible();
    }
    ~SecondBidDetailTest() override {
        HUDManager::reset();
        kit::Banner::shared()->dismiss();
        kit::ShareKit::shared().reset();
        kit::ImageLoader::reset();
        kit::Application::shared().reset();
    }

    // Installs a new delegate carrying the user. It may be called before the screen opens or long
    // after, since the tests that log in halfway expect the next tap to see the user without a
    // reload.
    void logIn() {
        auto app = kit::make<AppDelegate>();
        app->userInfo = kit::make<UserInfo>();
        app->userInfo->userId = "1024";
        app->userInfo->userName = "lender01";
        kit::Application::shared().setDelegate(app);
    }

    // Returns with the load sent but not answered, so a test can look at the waiting screen, fail
    // the request or leave. When called again, detail moves to the new screen and the old one
    // loses the reference held here.
    std::shared_ptr<Screen> open(const std::string& id = "2004") {
        auto screen = kit::make<Screen>();
        screen->borrowID = id;
        navigation->pushViewController(screen, false);
        drain();
        detail = screen;
        return screen;
    }
    // Answers only the most recent request, with status 200 even for a refusal, because success or
    // refusal is told by the error key in the body. The drain lets the screen handle the reply
    // before the test reads it.
    void answer(const Json& reply) {
        transport->respondLast(200, "text/plain", reply.dump());
        drain();
    }
    void openWith(const Json& reply) {
        open();
        answer(reply);
    }
    // Pops back to the opener, but detail still holds the screen until the next open. What stops
    // after leaving is therefore stopped by the pop and not by the destruction of the screen.
    void leave() {
        navigation->popToRootViewController(false);
        drain();
    }

    // Lays the table out first so that the cell asked for reflects the latest reply or reload. A
    // section has its content in row 0, and the result can be null, which indicator and the
    // callers check.
    std::shared_ptr<kit::TableViewCell> cell(int section) {
        detail->listView->layoutIfNeeded();
        return detail->listView->cellForRowAtIndexPath({section, 0});
    }
    std::shared_ptr<BorrowDetailsCell> borrowerCell() {
        return std::dynamic_pointer_cast<BorrowDetailsCell>(cell(0));
    }
    // Finds the arrow by its tag, which equals the section number. The result is null when the row
    // is not there or the tagged view is no button.
    std::shared_ptr<kit::Button> indicator(int section) {
        auto shown = cell(section);
        return shown ? std::dynamic_pointer_cast<kit::Button>(shown->contentView()->viewWithTag(section))
                     : nullptr;
    }
    // Returns whether the driver could deliver the tap, not whether anything opened. On false,
    // driver.lastRefusal gives the reason.
    [[nodiscard]] bool tapSection(int section) { return driver.tapRow(detail->listView, 0, section); }
    template <class T>
    std::shared_ptr<T> top() const {
        // Gives null when the top screen is of another type, so one call both tells which page was
        // pushed and gives access to its fields.
        return std::dynamic_pointer_cast<T>(navigation->topViewController());
    }
    std::string banner() {
        const auto shown = driver.banner();
        return shown.visible ? shown.text : "(none)";
    }

    std::shared_ptr<kit::Window> window = kit::make<kit::Window>();
    std::shared_ptr<kit::ViewController> opener = kit::make<kit::ViewController>();
    // The opener is the root, so popToRootViewController in leave has somewhere to go once the
    // detail screen is popped.
    std::shared_ptr<BaseNavigationVC> navigation = kit::make<BaseNavigationVC>(opener);
    std::shared_ptr<Screen> detail;
    kit::testing::Driver driver;
};

// The load goes out with neither userId nor id although a user is logged in, and it goes out once.
// The later tests that count requests start from this 1.
TEST_F(SecondBidDetailTest, LoadsTheBidOnceWithoutAUserEvenWhenOneIsLoggedIn) {
    logIn();
    open("2004");
    ASSERT_EQ(transport->count(), 1u);
    const auto& sent = transport->last();
    EXPECT_EQ(sent.path, "/app/services");
    EXPECT_EQ(sent.parameter("OPT"), Text("11"));
    EXPECT_EQ(sent.parameter("body"), Text(""));
    EXPECT_EQ(sent.parameter("borrowId"), Text("2004"));
    // The key that tells the server which detail this is.
    EXPECT_EQ(sent.parameter("userId"), std::nullopt);
    EXPECT_EQ(sent.parameter("id"), std::nullopt);
    EXPECT_FALSE(driver.hud().shown);

    EXPECT_EQ(navigation->navigationBar()->displayedTitle(), "借款详情");
    EXPECT_EQ(navigation->navigationBar()->barTintColor, kit::Color::rgb(58, 164, 249));
    EXPECT_EQ(detail->borrowIdLabel->text(), "2004");
    EXPECT_NE(driver.findByText("编号:"), nullptr);
    // Before the answer the table has its sections and the labels wait.
    EXPECT_EQ(detail->listView->numberOfSections(), 8);
    EXPECT_EQ(detail->titleLabel->text(), "");
    EXPECT_EQ(detail->dateLabel2->text(), "");
}

// Follows one full reply to the labels, the pictures and the fields that later pages take. Server
// paths get the server's address in front, while a whole URL such as the credit picture is left as
// it is.
TEST_F(SecondBidDetailTest, ShowsTheBidTheTimeLeftAndTheBorrower) {
    openWith(secondDetail());
    EXPECT_EQ(detail->titleLabel->text(), "门店装修短期周转");
    EXPECT_EQ(detail->usageLabel->text(), "装修");
    EXPECT_EQ(kit::ImageLoader::record(*detail->typeImg)->url, "http://server.test/images/type_credit.png");
    EXPECT_EQ(imageName(detail->stateImg->image), "state_borrowing");
    EXPECT_EQ(detail->progressLabel->text(), "45.5%");
    // The reply gives a percentage and the progress view takes a fraction: 45.5 becomes the text
    // "45.5%" and the progress 0.455.
    EXPECT_DOUBLE_EQ(detail->progressView->progress(), 0.455);
    EXPECT_EQ(detail->wayLabel->text(), "按月等额本息");
    // The amount is formatted anew and not copied: the reply's "80000.00" is shown with a single
    // decimal.
    EXPECT_EQ(detail->moneyLabel->text(), "¥80000.0");
    EXPECT_EQ(detail->rateLabel->text(), "12.5%");
    EXPECT_EQ(detail->deadlineLabel->text(), "6个月");
    EXPECT_EQ(detail->dateLabel->text(), "2024-08-01");
    EXPECT_EQ(detail->organizationtextLabel->text(), "合作机构:");
    EXPECT_EQ(detail->organizationLabel->text(), "杭州信达融资担保有限公司");
    // From 2024-07-01 15:00 to 2024-07-03 17:30 is 50 hours 30 minutes, that is 2 days, 2 hours
    // and 30 minutes.
    EXPECT_EQ(detail->dateLabel2->text(), "2天2时30分");
    // Worked out once: no countdown.
    advance(120);
    EXPECT_EQ(detail->dateLabel2->text(), "2天2时30分");

    auto row = borrowerCell();
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->NameLabel->text(), "周敏");
    EXPECT_EQ(imageName(row->vipView->image), "member_vip");
    const auto head = kit::ImageLoader::record(*row->headimgBtn);
    ASSERT_TRUE(head);
    EXPECT_EQ(head->url, "http://server.test/images/head_2004.png");
    EXPECT_EQ(head->placeholder, Text("default_head"));
    EXPECT_EQ(kit::ImageLoader::record(*row->LevelimgView)->url, "http://cdn.test/credit/A.png");
    EXPECT_EQ(row->borrowRecordLabel->text(), "贷款记录: 12 次成功, 3 次失败");
    EXPECT_EQ(row->repayRecordLabel->text(), "还款记录: 10 次正常, 0 次逾期");
    EXPECT_EQ(row->attentionBtn->currentTitle(), "+加关注");
    EXPECT_EQ(row->CalculateBtn, nullptr);

    // What the side pages and the pushes take.
    EXPECT_EQ(detail->borrowId, "2004");
    EXPECT_EQ(detail->borrowerId, "borrower-2004");
    EXPECT_EQ(detail->bidIdSign, "bid-2004");
    EXPECT_EQ(detail->AuditdataArr, (Names{"身份认证", "工作认证", "收入认证", "房产认证"}));
    // A null path keeps its place as an empty optional. The names, paths and flags are parallel
    // arrays, and dropping an entry from one would shift the later materials against the others.
    EXPECT_EQ(detail->imgpathArr[1], std::nullopt);
    // The flags 1, 1, "0" and true all end as the text "1" or "0", so the pages that use them need
    // to compare only one form.
    EXPECT_EQ(detail->isVisibleArray, (Names{"1", "1", "0", "1"}));
    EXPECT_EQ(detail->SuccessBorrowNum, "5");
    EXPECT_EQ(detail->awardString, "50");
}

// Calls the static function directly, with no screen. From 06-01 08:00 to 06-02 10:30 is 26 hours
// 30 minutes, shown as 1 day 2 hours 30 minutes. Below a full hour the minutes are dropped too: 30
// minutes left, or 59 minutes 59 seconds, reads as zero throughout. With 0.9 seconds added to
// 09:30:00 only 3599.1 seconds remain, yet one hour is shown, because the fraction of the present
// is cut off first. 30 February has the right shape but is no day, so it gives zeros.
TEST_F(SecondBidDetailTest, RemainingTimeByTheEndAndThePresent) {
    struct Case {
        const char* remain;
        double now;
        const char* shown;
    };
    const Case cases[] = {
        {"2015-06-02 10:30:00", moment("2015-06-01 08:00:00"), "1天2时30分"},
        // Less than an hour left, the end reached or passed.
        {"2015-06-02 10:30:00", moment("2015-06-02 10:00:00"), "0天0时0分"},
        {"2015-06-02 10:30:00", moment("2015-06-02 10:30:00"), "0天0时0分"},
        {"2015-06-02 10:30:00", moment("2015-06-03 09:00:00"), "0天0时0分"},
        // An hour or a day exactly.
        {"2015-06-02 10:30:00", moment("2015-06-02 09:30:00"), "0天1时0分"},
        {"2015-06-02 10:30:00", moment("2015-06-02 09:30:01"), "0天0时0分"},
        {"2015-06-02 10:30:00", moment("2015-06-01 10:30:00"), "1天0时0分"},
        {"2015-06-02 10:30:00", moment("2015-06-01 10:45:00"), "0天23时45分"},
        // The present counts in whole seconds.
        {"2015-06-02 10:30:00", moment("2015-06-02 09:30:00") + 0.9, "0天1时0分"},
        // Only the first 19 characters name the end.
        {"2015-06-02 10:30:00.0", moment("2015-06-01 08:00:00"), "1天2时30分"},
        // Too short, or no moment at all.
        {"2015-06-02 10:30", moment("2015-06-01 08:00:00"), "0天0时0分"},
        {"", moment("2015-06-01 08:00:00"), "0天0时0分"},
        {"1433212200000", moment("2015-06-01 08:00:00"), "0天0时0分"},
        {"2015-02-30 10:30:00", moment("2015-02-01 08:00:00"), "0天0时0分"},
        {"明天上午十点三十分之前的任何时候都行", moment("2015-06-01 08:00:00"), "0天0时0分"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Screen::remainingTimeText(c.remain, c.now), c.shown) << c.remain << " at " << c.now;
    }
}

// The reply may carry a value of another JSON type where the date text belongs. The number used
// here would be 3 hours 30 minutes after kNow if read as milliseconds, but it is not read that way
// and shows zeros like the other types.
TEST_F(SecondBidDetailTest, ARemainingTimeThatIsNoDateTextNeverBreaksTheScreen) {
    struct Case {
        Json remain;
        const char* shown;
    };
    const Case cases[] = {
        {Json(1719829800000.0), "0天0时0分"},
        {Json("2024-07-01"), "0天0时0分"},
        {Json::object({{"time", 1719829800000.0}}), "0天0时0分"},
        {Json::array(), "0天0时0分"},
        {Json(true), "0天0时0分"},
        // Null leaves the label as it was.
        {Json(nullptr), ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.remain.dump());
        // A new screen is opened for each case, so its label starts empty. That is what makes the
        // empty text for null show that the label was left alone.
        openWith(with(secondDetail(), "remainTime", c.remain));
        EXPECT_EQ(detail->dateLabel2->text(), c.shown);
        leave();
    }
    openWith(without(secondDetail(), "remainTime"));
    EXPECT_EQ(detail->dateLabel2->text(), "");
}

// Status 1 has its own image and 2, 3 and 4 share another; a number written as text counts like
// the number. For 0, 5, null or a text that is no number, the image view stays empty and the
// screen still loads.
TEST_F(SecondBidDetailTest, TheStateImageByTheBorrowStatus) {
    struct Case {
        Json status;
        const char* image;
    };
    const Case cases[] = {
        {1, "state_waiting_info"}, {2, "state_borrowing"}, {"3", "state_borrowing"},
        {4, "state_borrowing"},    {5, "(none)"},          {0, "(none)"},
        {nullptr, "(none)"},       {"招标中", "(none)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.status.dump());
        openWith(with(secondDetail(), "borrowStatus", c.status));
        EXPECT_EQ(imageName(detail->stateImg->image), c.image);
        leave();
    }
}

// The date loses its time of day but is not rewritten, so "2015-6-1" keeps its single digits. An
// empty text stays empty, while null, an object or a missing key gives the "no data" text.
TEST_F(SecondBidDetailTest, PaymentDateAndPartnerByWhatTheReplyGives) {
    struct DateCase {
        Json payment;
        const char* shown;
    };
    const DateCase dates[] = {
        {"2015-06-01 00:00:00.0", "2015-06-01"},
        {"2015-06-01", "2015-06-01"},
        {"2015-6-1", "2015-6-1"},
        {"", ""},
        {nullptr, "无数据"},
        {Json::object(), "无数据"},
    };
    for (const auto& c : dates) {
        SCOPED_TRACE(c.payment.dump());
        openWith(with(secondDetail(), "paymentTime", c.payment));
        EXPECT_EQ(detail->dateLabel->text(), c.shown);
        leave();
    }
    openWith(without(secondDetail(), "paymentTime"));
    EXPECT_EQ(detail->dateLabel->text(), "无数据");
    leave();

    // The optional tells a missing key from a JSON null. Only an empty text removes the title as
    // well as the value; a missing or null partner keeps the title with nothing after it.
    struct PartnerCase {
        std::optional<Json> associates;
        const char* title;
        const char* value;
    };
    const PartnerCase partners[] = {
        {Json("浙江担保"), "合作机构:", "浙江担保"},
        {Json(""), "", ""},
        {std::nullopt, "合作机构:", ""},
        {Json(nullptr), "合作机构:", ""},
    };
    for (const auto& c : partners) {
        SCOPED_TRACE(c.associates ? c.associates->dump() : "missing");
        openWith(c.associates ? with(secondDetail(), "associates", *c.associates)
                              : without(secondDetail(), "associates"));
        EXPECT_EQ(detail->organizationtextLabel->text(), c.title);
        EXPECT_EQ(detail->organizationLabel->text(), c.value);
        leave();
    }
}

// Positions count characters, not bytes. The label, its colon and the space take 0 to 5, so "12"
// lies at 6 and 7; the text between the counts takes 8 to 13, which puts "3" at 14. The font is
// the same throughout, only the colour changes.
TEST_F(SecondBidDetailTest, TheRecordTextsColourTheirCounts) {
    const auto borrow = Screen::recordText("贷款记录: %@ 次成功, %@ 次失败", "12", "3");
    EXPECT_EQ(borrow.string(), "贷款记录: 12 次成功, 3 次失败");
    for (std::size_t i = 0; i < borrow.length(); ++i) {
        const bool green = i == 6 || i == 7 || i == 14;
        EXPECT_EQ(borrow.colorAt(i), green ? kGreen : kit::Color::darkGrayColor()) << i;
        EXPECT_EQ(borrow.fontAt(i), kit::Font::systemFont(12)) << i;
    }
    // The second count follows the first, whatever its length.
    const auto repay = Screen::recordText("还款记录: %@ 次正常, %@ 次逾期", "0", "105");
    EXPECT_EQ(repay.string(), "还款记录: 0 次正常, 105 次逾期");
    for (std::size_t i = 0; i < repay.length(); ++i) {
        // With a first count of one character, the text between takes 7 to 12 and "105" lies at 13
        // to 15. Fixed colour ranges would miss it.
        const bool green = i == 6 || (i >= 13 && i <= 15);
        EXPECT_EQ(repay.colorAt(i), green ? kGreen : kit::Color::darkGrayColor()) << i;
    }
    // Missing counts read as empty, never "(null)".
    openWith(without(without(secondDetail(), "borrowSuccessNum"), "borrowFailureNum"));
    EXPECT_EQ(borrowerCell()->borrowRecordLabel->text(), "贷款记录:  次成功,  次失败");
}

TEST_F(SecondBidDetailTest, SectionsTitlesHeightsAndIndicators) {
    openWith(secondDetail());
    auto& list = *detail->listView;
    EXPECT_EQ(list.numberOfSections(), 8);
    EXPECT_EQ(list.rectForRowAtIndexPath({0, 0}).height(), 95);
    EXPECT_EQ(list.rectForHeaderInSection(3).height(), 5);
    EXPECT_EQ(list.rectForFooterInSection(3).height(), 5);
    const Names titles{"详情描述", "必要材料审核科目", "CBO风控体系审核", "历史记录",
                       "投标奖励", "投标记录",         "向借款人提问"};
    detail->scrollView->setContentOffset({0, 0});
    for (int section = 1; section <= 7; ++section) {
        SCOPED_TRACE(section);
        EXPECT_EQ(list.rectForRowAtIndexPath({section, 0}).height(), 35);
        auto shown = cell(section);
        ASSERT_NE(shown, nullptr);
        // The borrower's row is section 0 and has no title here, so the titles are shifted by one:
        // section 1 reads titles[0].
        EXPECT_EQ(shown->textLabel()->text(), titles[static_cast<std::size_t>(section - 1)]);
        auto arrow = indicator(section);
        ASSERT_NE(arrow, nullptr);
        EXPECT_FALSE(arrow->userInteractionEnabled);
        EXPECT_FALSE(arrow->isSelected());
        // Sections 1 to 5 unfold in place and show the down arrow; 6 and 7 push a screen and show
        // the "more" arrow.
        EXPECT_EQ(imageName(arrow->currentImage()), section >= 6 ? "cell_more_btn" : "expan_down_btn");
    }
    // A reload keeps one indicator per row.
    list.reloadData();
    int arrows = 0;
    // A positive tag marks an indicator. If filling a reused cell added a new arrow without
    // removing the old one, the count would be 2 after the reload.
    for (const auto& view : cell(2)->contentView()->subviews()) arrows += view->tag > 0 ? 1 : 0;
    EXPECT_EQ(arrows, 1);
}

// Checks the order of states around a fold: the tap opens it, selects the arrow and stops the
// table from scrolling; after the fold's duration the arrow is turned back but scrolling stays
// off; only closing the fold allows it again.
TEST_F(SecondBidDetailTest, SectionsOneToFiveFoldTheirPageOpen) {
    openWith(secondDetail());
    auto& list = *detail->listView;
    for (int section = 1; section <= 5; ++section) {
        SCOPED_TRACE(section);
        ASSERT_TRUE(tapSection(section));
        EXPECT_FALSE(list.indexPathForSelectedRow());
        ASSERT_TRUE(list.isFoldOpen());
        EXPECT_EQ(list.foldIndexPath(), (kit::IndexPath{section, 0}));
        EXPECT_FALSE(list.scrollEnabled);
        // Up while the fold opens; the open action turns it back.
        EXPECT_TRUE(indicator(section)->isSelected());
        advance(kit::FoldingTableView::kFoldDuration);
        EXPECT_FALSE(indicator(section)->isSelected());
        EXPECT_FALSE(list.scrollEnabled);
        list.closeFold(false);
        drain();
        EXPECT_TRUE(list.scrollEnabled);
        EXPECT_EQ(top<Screen>(), detail);
    }
}

TEST_F(SecondBidDetailTest, EachSidePageShowsWhatTheReplyGave) {
    openWith(secondDetail());
    auto& list = *detail->listView;
    // Closes the fold left by the previous page, so that the tap opens the asked section from a
    // closed table. The tap uses EXPECT and not ASSERT because ASSERT returns without a value,
    // which a lambda that returns the page does not allow.
    const auto page = [&](int section) {
        list.closeFold(false);
        drain();
        EXPECT_TRUE(tapSection(section)) << section << ": " << driver.lastRefusal();
        return list.foldContentView();
    };

    // The description, measured to its length: not cut at 20 pt.
    auto description = page(1);
    ASSERT_NE(description, nullptr);
    EXPECT_GT(description->frame().height(), 40);
    auto text = kit::testing::Driver(description).findByText(detail->borrowDetails);
    ASSERT_NE(text, nullptr);
    // The text is as tall as the page that holds it, so a long description is neither cut nor
    // followed by blank space.
    EXPECT_EQ(text->frame().height(), description->frame().height());

    auto materials = page(2);
    // Height is 30 for each material plus 25: four materials give 145.
    EXPECT_EQ(materials->frame().size, (kit::Size{1000, 30 * 4 + 25}));
    kit::testing::Driver inMaterials(materials);
    // A material can be looked at only if it has a path and its flag is set. The first and fourth
    // qualify; the second has no path and the third has the flag "0".
    EXPECT_EQ(inMaterials.findAllByText("查看").size(), 2u);
    EXPECT_EQ(inMaterials.findAllByText("不可见").size(), 2u);
    // The statuses are shortened for the page: "通过审核" becomes "通过" and "审核中" becomes "待审核". The
    // empty status of the fourth material reads "未通过" like the third, hence the two checked below.
    for (const char* state : {"通过", "待审核"}) EXPECT_NE(inMaterials.findByText(state), nullptr) << state;
    EXPECT_EQ(inMaterials.findAllByText("未通过").size(), 2u);

    auto risk = page(3);
    EXPECT_NE(kit::testing::Driver(risk).findByText("已完成实地考察、征信查询与担保审核。"), nullptr);

    auto history = page(4);
    kit::testing::Driver inHistory(history);
    // Counts given as numbers and amounts given as text are both followed by two spaces and a
    // unit; the amounts keep their two decimals, unlike the borrowed sum on the main screen.
    for (const char* value :
         {"2023-03-15", "5  次", "18  次", "0  次", "26000.00  元", "150000.00  元", "7  次", "0.00  元"}) {
        EXPECT_NE(inHistory.findByText(value), nullptr) << value;
    }

    auto award = page(5);
    kit::testing::Driver inAward(award);
    EXPECT_NE(inAward.findByText("固定奖金"), nullptr);
    EXPECT_NE(inAward.findByText("50"), nullptr);
}

TEST_F(SecondBidDetailTest, APictureOfAMaterialOpensOverTheScreenUntilTapped) {
    openWith(secondDetail());
    ASSERT_TRUE(tapSection(2));
    advance(kit::FoldingTableView::kFoldDuration);
    kit::testing::Driver inFold(detail->listView->foldContentView());
    auto looks = inFold.findAllByText("查看");
    ASSERT_EQ(looks.size(), 2u);
    // The hidden ones take no touches.
    for (const auto& hidden : inFold.findAllByText("不可见")) EXPECT_FALSE(hidden->userInteractionEnabled);

    // Only visible materials have this button, so looks[1] is the fourth material and not the
    // second. A button's position among the visible ones is not its index in the arrays.
    ASSERT_TRUE(driver.tap(looks[1]));
    ASSERT_NE(detail->scrollPanel, nullptr);
    EXPECT_EQ(detail->scrollPanel->superview(), detail->view());
    EXPECT_EQ(detail->scrollPanel->frame(), detail->view()->bounds());
    EXPECT_EQ(detail->scrollPanel->alpha, 1);
    auto picture = std::dynamic_pointer_cast<kit::ImageView>(detail->scrollPanel->subviews().at(0));
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(picture->frame(), kit::Rect(10, 180, detail->view()->bounds().width() - 20, 200));
    // A whole address is used as it is.
    EXPECT_EQ(kit::ImageLoader::record(*picture)->url, "http://cdn.test/house.png");

    ASSERT_TRUE(driver.tap(picture));
    // Closing takes the panel out of the view, but scrollPanel still points at it. Whether a
    // picture is showing must be read from the superview, not from the pointer.
    EXPECT_EQ(detail->scrollPanel->superview(), nullptr);

    // The first, by a path the server gives.
    ASSERT_TRUE(driver.tap(looks[0]));
    picture = std::dynamic_pointer_cast<kit::ImageView>(detail->scrollPanel->subviews().at(0));
    EXPECT_EQ(kit::ImageLoader::record(*picture)->url, "http://server.test/images/id_2004.png");
    ASSERT_TRUE(driver.tap(picture));

    // A tag outside the list shows nothing (no button carries one, so the
    // action is called directly).
    const auto before = detail->scrollPanel;
    // Nothing may open for 99 or 104, which leaves 100 to 103 for the four materials. The same
    // pointer and the missing superview together show that no panel was made and the old one was
    // not put back.
    for (int tag : {99, 104, 250}) {
        const auto stray = kit::make<kit::Button>();
        stray->tag = tag;
        detail->LookBtnClick(*stray);
        EXPECT_EQ(detail->scrollPanel, before) << tag;
        EXPECT_EQ(before->superview(), nullptr) << tag;
    }
}

// Null, an object, a text and an empty array all end as no materials. The section still opens, and
// its page is 30 * 0 + 25 = 25 high.
TEST_F(SecondBidDetailTest, AListThatIsNoListGivesAnEmptyMaterialPage) {
    for (const Json& list :
         {Json(nullptr), Json::object({{"AuditSubjectName", "身份认证"}}), Json("none"), Json::array()}) {
        SCOPED_TRACE(list.dump());
        openWith(with(secondDetail(), "list", list));
        EXPECT_TRUE(detail->AuditdataArr.empty());
        ASSERT_TRUE(tapSection(2));
        EXPECT_EQ(detail->listView->foldContentView()->frame().height(), 25);
        leave();
    }
    // An entry without a path is never seen, whatever its flag.
    openWith(with(
        secondDetail(), "list",
        Json::parse(R"([{"AuditSubjectName": "学历认证", "auditStatus": "通过审核", "isVisible": 1}])")));
    ASSERT_TRUE(tapSection(2));
    kit::testing::Driver inFold(detail->listView->foldContentView());
    EXPECT_NE(inFold.findByText("不可见"), nullptr);
    EXPECT_EQ(inFold.findByText("查看"), nullptr);
}

// These sections leave the table alone: a tap pushes a screen at once, no fold opens and the arrow
// is not left selected on return. The pushed screens get the bid's id and, for questions, the
// borrower's signed id from the reply.
TEST_F(SecondBidDetailTest, SectionsSixAndSevenPushWithoutAnimation) {
    openWith(secondDetail());
    ASSERT_TRUE(tapSection(6));
    auto records = top<TenderRecordsViewController>();
    ASSERT_NE(records, nullptr);
    EXPECT_FALSE(navigation->lastOperationAnimated());
    EXPECT_EQ(records->borrowID, "2004");
    EXPECT_FALSE(detail->listView->isFoldOpen());
    navigation->popViewController(false);
    drain();
    EXPECT_FALSE(indicator(6)->isSelected());

    ASSERT_TRUE(tapSection(7));
    auto questions = top<AskBorrowerViewController>();
    ASSERT_NE(questions, nullptr);
    EXPECT_FALSE(navigation->lastOperationAnimated());
    EXPECT_EQ(questions->borrowId, "2004");
    EXPECT_EQ(questions->bidUserIdSign, "borrower-2004");
    navigation->popViewController(false);
    drain();

    // The borrower's row opens nothing.
    ASSERT_TRUE(tapSection(0));
    EXPECT_EQ(top<Screen>(), detail);
    EXPECT_FALSE(detail->listView->isFoldOpen());

    // The calculator, bare and without animation (no control sends
    // CalculateBtnClick, so it is called directly).
    detail->CalculateBtnClick();
    drain();
    auto calculator = top<InterestcalculatorViewController>();
    ASSERT_NE(calculator, nullptr);
    EXPECT_FALSE(navigation->lastOperationAnimated());
    EXPECT_EQ(calculator->status, 0);
    EXPECT_EQ(calculator->bidAmout, "");
}

// The borrower's page opens without a user, while letters and reports first need one. The same
// buttons are tapped again after logIn on the same screen, so the user is looked up at the tap and
// not when the screen loads.
TEST_F(SecondBidDetailTest, TheBorrowersRowOpensItsPagesAndLettersNeedAUser) {
    openWith(secondDetail());
    auto row = borrowerCell();
    ASSERT_TRUE(driver.tap(row->headimgBtn));
    auto borrower = top<BorrowerInformationViewController>();
    ASSERT_NE(borrower, nullptr);
    EXPECT_TRUE(navigation->lastOperationAnimated());
    EXPECT_EQ(borrower->borrowerID, "borrower-2004");
    EXPECT_EQ(borrower->borrowId, "2004");
    EXPECT_EQ(borrower->paceNum, 0);
    navigation->popViewController(false);
    drain();

    // Without a user: the prompt, nothing opened.
    for (const auto& button : {row->MailBtn, row->ReportBtn}) {
        ASSERT_TRUE(driver.tap(button));
        auto alert = driver.topAlert();
        ASSERT_NE(alert, nullptr);
        EXPECT_EQ(alert->message, "亲，未登录或登录过期，请重新登录！");
        ASSERT_TRUE(driver.tapAlertButton("取消"));
        EXPECT_EQ(top<Screen>(), detail);
    }

    logIn();
    ASSERT_TRUE(driver.tap(borrowerCell()->MailBtn));
    auto mail = top<SendMessageViewController>();
    ASSERT_NE(mail, nullptr);
    EXPECT_TRUE(navigation->lastOperationAnimated());
    EXPECT_EQ(mail->borrowName, "周敏");
    EXPECT_EQ(mail->borrowerid, "borrower-2004");
    navigation->popViewController(false);
    drain();

    ASSERT_TRUE(driver.tap(borrowerCell()->ReportBtn));
    auto report = top<ReportViewController>();
    ASSERT_NE(report, nullptr);
    EXPECT_TRUE(navigation->lastOperationAnimated());
    EXPECT_EQ(report->bidIdSign, "bid-2004");
    EXPECT_EQ(report->bidUserIdSign, "borrower-2004");
    EXPECT_EQ(report->borrowName, "周敏");
    // This name comes from the logged in user, whereas the other fields of the report come from
    // the bid's reply.
    EXPECT_EQ(report->reportName, "lender01");
}

// With a side page folded open, every control of the borrower's row and
// every other section answers its first tap: none is taken to close the fold.
TEST_F(SecondBidDetailTest, WithAPageFoldedOpenEveryControlAnswersItsFirstTap) {
    logIn();
    openWith(secondDetail());
    struct Tap {
        const char* what;
        std::function<bool()> tap;
        std::function<bool()> answered;
    };
    // Taken after the load was answered, so a larger count proves that the follow request went out
    // and that transport->last is not still the load.
    const std::size_t loads = transport->count();
    const Tap taps[] = {
        {"+加关注", [&] { return driver.tap(borrowerCell()->attentionBtn); },
         [&] { return transport->count() > loads && transport->last().parameter("OPT") == Text("71"); }},
        {"mail", [&] { return driver.tap(borrowerCell()->MailBtn); },
         [&] { return top<SendMessageViewController>() != nullptr; }},
        {"report", [&] { return driver.tap(borrowerCell()->ReportBtn); },
         [&] { return top<ReportViewController>() != nullptr; }},
        {"head picture", [&] { return driver.tap(borrowerCell()->headimgBtn); },
         [&] { return top<BorrowerInformationViewController>() != nullptr; }},
        {"投标记录", [&] { return tapSection(Screen::kTenderRecordsSection); },
         [&] { return top<TenderRecordsViewController>() != nullptr; }},
        {"CBO风控体系审核", [&] { return tapSection(Screen::kRiskControlSection); },
         [&] {
             return detail->listView->foldIndexPath() == kit::IndexPath{Screen::kRiskControlSection, 0};
         }},
    };
    for (const auto& each : taps) {
        SCOPED_TRACE(each.what);
        // A round starts from an open description page, and the state is asserted after the
        // animation. Without that, a tap could pass by acting on a table that had no fold.
        ASSERT_TRUE(tapSection(Screen::kDescriptionSection)) << driver.lastRefusal();
        advance(kit::FoldingTableView::kFoldDuration);
        ASSERT_TRUE(detail->listView->isFoldOpen());
        EXPECT_TRUE(each.tap()) << driver.lastRefusal();
        drain();
        EXPECT_TRUE(each.answered());
        // Taps that pushed a screen need a way back before the next round; following and unfolding
        // another section stay on the detail screen.
        if (top<Screen>() != detail) {
            navigation->popToViewController(detail, false);
            drain();
        }
        // Drops the requests left unanswered by the tap, such as the follow, so that they do not
        // run on into the next round.
        transport->abandonPending();
    }
}

// Tapping again does not undo a follow or a favourite: both rounds send the same operations, 71
// and 72, and the title stays "+加关注". The screen keeps its content, since these replies show a
// message and are not read as a bid.
TEST_F(SecondBidDetailTest, FollowAndFavouriteAlwaysAddAndShowTheAnswer) {
    openWith(secondDetail());
    const auto follow = [&] { return driver.tap(borrowerCell()->attentionBtn); };
    const auto favourite = [&] { return driver.tap(detail->collectBtn); };

    // Without a user nothing is sent.
    for (const std::function<bool()>& action :
         {std::function<bool()>(follow), std::function<bool()>(favourite)}) {
        ASSERT_TRUE(action());
        ASSERT_NE(driver.topAlert(), nullptr);
        ASSERT_TRUE(driver.tapAlertButton("取消"));
        EXPECT_EQ(transport->count(), 1u);
    }

    logIn();
    for (int round = 0; round < 2; ++round) {
        ASSERT_TRUE(follow());
        // The load is request 1. A round adds a follow and a favourite, so the follow is request 2
        // in round 0 and request 4 in round 1.
        ASSERT_EQ(transport->count(), 2u + 2 * static_cast<std::size_t>(round));
        const auto sent = transport->last();
        EXPECT_EQ(sent.parameter("OPT"), Text("71"));
        EXPECT_EQ(sent.parameter("body"), Text(""));
        EXPECT_EQ(sent.parameter("bidUserIdSign"), Text("borrower-2004"));
        EXPECT_EQ(sent.parameter("id"), Text("1024"));
        // Success is accepted as the number -1 here and as the text "-1" for the favourite below,
        // the two forms in which the code can arrive.
        answer({{"error", -1}, {"msg", "关注成功"}});
        EXPECT_EQ(banner(), "关注成功");
        EXPECT_EQ(driver.banner().kind, kit::BannerKind::Success);
        EXPECT_EQ(borrowerCell()->attentionBtn->currentTitle(), "+加关注");
        // Not a load: the screen stays as it was.
        EXPECT_EQ(detail->titleLabel->text(), "门店装修短期周转");

        ASSERT_TRUE(favourite());
        const auto kept = transport->last();
        EXPECT_EQ(kept.parameter("OPT"), Text("72"));
        EXPECT_EQ(kept.parameter("bidIdSign"), Text("bid-2004"));
        EXPECT_EQ(kept.parameter("id"), Text("1024"));
        EXPECT_EQ(kept.parameter("bidUserIdSign"), std::nullopt);
        answer({{"error", "-1"}, {"msg", "收藏成功"}});
        EXPECT_EQ(banner(), "收藏成功");
    }

    // A refusal shows its message, whatever the request.
    ASSERT_TRUE(follow());
    answer({{"error", "1"}, {"msg", "您已关注该用户"}});
    EXPECT_EQ(banner(), "您已关注该用户");
    EXPECT_EQ(driver.banner().kind, kit::BannerKind::Error);
}

TEST_F(SecondBidDetailTest, FailuresOfTheLoad) {
    open();
    answer({{"error", "-3"}, {"msg", "该标的不存在"}});
    EXPECT_EQ(banner(), "该标的不存在");
    EXPECT_EQ(detail->titleLabel->text(), "");
    leave();
    // Takes the refusal's banner away, because the next two parts expect "(none)" and would
    // otherwise read the old message.
    kit::Banner::shared()->dismiss();

    // A transport failure shows nothing.
    open();
    transport->failLast(kit::Error::timedOut());
    drain();
    EXPECT_EQ(banner(), "(none)");
    leave();

    // Leaving cancels the load: nothing shows afterwards.
    open();
    // No reply is given to this load. The screen itself lives on through detail, so the silence
    // comes from leaving and not from a destroyed screen.
    leave();
    EXPECT_EQ(banner(), "(none)");

    kit::Reachability::setNetworkAvailable(false);
    open();
    EXPECT_EQ(banner(), "无可用网络");
    // The three earlier opens sent one load each. The fourth found no network and only showed the
    // banner, so the count stays at 3.
    EXPECT_EQ(transport->count(), 3u);
}

// The tap must reach the button, yet no screen is pushed, no request joins the load and no banner
// appears.
TEST_F(SecondBidDetailTest, TheBillButtonDoesNothing) {
    openWith(secondDetail());
    ASSERT_NE(detail->tenderBtn, nullptr);
    EXPECT_EQ(detail->tenderBtn->frame().height(), 44);
    ASSERT_TRUE(driver.tapButton("查看账单"));
    EXPECT_EQ(top<Screen>(), detail);
    EXPECT_EQ(transport->count(), 1u);
    EXPECT_EQ(banner(), "(none)");
}

// The bar's title shows whole and centred in the face it is given after it,
// as the screen shows once loaded, before a touch lays it out again.
TEST_F(SecondBidDetailTest, TheBillButtonShowsItsTitleWholeAndCentred) {
    openWith(secondDetail());
    const auto button = driver.findButton("查看账单");
    ASSERT_NE(button, nullptr);
    const auto label = button->titleLabel();
    EXPECT_EQ(kit::testing::shownText(*label), "查看账单");
    // Its frame holds the text and no more, so the text is where the frame is.
    EXPECT_EQ(label->frame().width(), kit::testing::textFit(*label).width);
    EXPECT_EQ(label->frame().midX(), button->bounds().midX());
    EXPECT_EQ(label->frame().midY(), button->bounds().midY());
    EXPECT_TRUE(driver.canReach(button)) << driver.lastRefusal();
}

TEST_F(SecondBidDetailTest, SharingCarriesTheServersLinkToTheBid) {
    // The variable hides the namespace for plain uses of the name, but kit::Bundle and the like
    // still work, because lookup before "::" ignores variables. The app is registered and mail
    // connected before sharing, which the sheet's mail button tapped below relies on.
    auto& kit = kit::ShareKit::shared();
    kit.registerApp("key");
    kit.connectMail();
    openWith(secondDetail());
    // No control of the page sends ShareClick, so it is called directly.
    detail->ShareClick();
    drain();
    // Without a user the login prompt comes instead of the sheet. Cancelling it clears the way for
    // the second attempt.
    EXPECT_EQ(kit.lastSheet(), nullptr);
    ASSERT_TRUE(driver.tapAlertButton("取消"));

    logIn();
    detail->ShareClick();
    drain();
    auto sheet = kit.lastSheet();
    ASSERT_NE(sheet, nullptr);
    const auto& content = sheet->content();
    // On the server the client talks to, not the operator's site.
    EXPECT_EQ(content.url, "http://server.test/front/invest/invest?bidId=2004");
    // Makes sure the two addresses differ in this setup; if they were equal, the check above could
    // not tell which one the link was built on.
    EXPECT_NE(kit::Bundle::main().setting("operatorSiteAddress"), kBase);
    EXPECT_EQ(content.title, "借款详情");
    EXPECT_EQ(content.defaultText, "默认分享内容，没内容时显示");
    EXPECT_EQ(content.description, "这是一条测试信息");
    EXPECT_EQ(content.mediaType, kit::ShareMediaType::News);

    // The failure is scripted before the tap, and its message must reach the banner unchanged.
    kit.scriptFailure(20003, "授权失败");
    ASSERT_TRUE(driver.tapButton("邮件"));
    drain();
    EXPECT_EQ(banner(), "授权失败");
}

// An id with query characters stays the one value of "bidId".
TEST_F(SecondBidDetailTest, TheSharedLinkEscapesTheBidId) {
    auto& kit = kit::ShareKit::shared();
    kit.registerApp("key");
    kit.connectMail();
    logIn();
    // Unescaped, "&" would start a second bidId parameter and "#" would cut the rest off as a
    // fragment. In the link the space becomes %20, "&" %26, "=" %3D and "#" %23, while the
    // separators of the link itself stay plain.
    open("20 04&bidId=1#x");
    answer(secondDetail());
    detail->ShareClick();
    drain();
    ASSERT_NE(kit.lastSheet(), nullptr);
    EXPECT_EQ(kit.lastSheet()->content().url,
              "http://server.test/front/invest/invest?bidId=20%2004%26bidId%3D1%23x");
}

}  // namespace
}  // namespace collection_financial_details_view_controller_test
}  // namespace mw
