#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/app_delegate.h"
#include "kit/foundation/date_format.h"
#include "kit/net/reachability.h"
#include "kit/testing/driver.h"
#include "kit/ui/alert_view.h"
#include "kit/ui/application.h"
#include "kit/ui/bar_button_item.h"
#include "kit/ui/image.h"
#include "kit/ui/navigation_bar.h"
#include "kit/ui/navigation_item.h"
#include "kit/ui/window.h"
#include "kit/widgets/banner.h"
#include "screen/base_navigation_vc.h"
#include "screen/re_login.h"
#include "src/net/net_fixture.h"
#include "src/test_roles.h"
#include "transfer/assignee_debt_failure_view_controller.h"
#include "transfer/assignee_loan_standard_details_view_controller.h"
#include "transfer/assignee_successed_view_controller.h"
#include "transfer/auditing_debt_view_controller.h"
#include "transfer/creditor_right_assignee_details_view_controller.h"
#include "transfer/creditor_right_transfer_details_view_controller.h"
#include "transfer/tranfer_failure_view_controller.h"
#include "transfer/tranfer_no_pass_view_controller.h"
#include "transfer/tranfer_successed_view_controller.h"
#include "transfer/transferloan_standard_details_view_controller.h"
#include "transfer/wait_confirmed_view_controller.h"
#include "user/user_info.h"

namespace mw {
namespace outcome_pages_test {
namespace {

using Json = kit::Json;
using Texts = std::vector<std::string>;

// The pages as the creditor-right lists push them, over the container.
class OutcomePagesTest : public testing::NetTestCase {
  protected:
    // The application's session, navigator and screen factory, as its delegate installs them.
    const testing::ApplicationRoles applicationRoles;
    // The member initialisers have already built the window and the navigation stack when this
    // body runs, so it only has to join them. The shared application is reset first, before the
    // window becomes key.
    OutcomePagesTest() {
        kit::Application::shared().reset();
        serveTime(R"({"time":"2024-07-01 15:00:00"})");
        window->setRootViewController(navigation);
        window->makeKeyAndVisible();
    }
    // The banner and the application are shared objects that outlive the fixture; without this, a
    // message or a login from one test would still be there in the next.
    ~OutcomePagesTest() override {
        kit::Banner::shared()->dismiss();
        kit::Application::shared().reset();
    }

    // Installs a new delegate that carries a user with an id. Call it before pushing a page that
    // needs the server, since the login is looked at on the push.
    static void logIn() {
        auto app = kit::make<AppDelegate>();
        app->userInfo = kit::make<UserInfo>();
        app->userInfo->userId = "10086";
        kit::Application::shared().setDelegate(app);
    }
    // Signing out swaps in a fresh delegate with no user assigned here, instead of removing the
    // delegate, so code that looks for one still finds it.
    static void logOut() { kit::Application::shared().setDelegate(kit::make<AppDelegate>()); }
    // Pushes without animation and drains, so callers can look at the transport, the alerts and
    // the labels right after it returns.
    void push(const std::shared_ptr<OutcomeViewController>& page) {
        navigation->pushViewController(page, false);
        drain();
    }
    // Replies to the newest request, so the page under test must have sent its own first. The
    // reply goes out as status 200 with the JSON as plain text; refusals travel the same way and
    // differ only in "error".
    void answer(const Json& reply) {
        transport->respondLast(200, "text/plain", reply.dump());
        drain();
    }
    // Returns to the container however deep the stack is, so the next page opens from the same
    // place.
    void popAll() {
        navigation->popToRootViewController(false);
        drain();
    }
    // The screen a details row opens and what it was handed.
    std::string openedBy(OutcomeViewController& page, int section) {
        // The driver takes the row first and the section second, the reverse of the index path
        // {section, 0} used elsewhere. The check is an EXPECT because ASSERT macros need a
        // function that returns void.
        EXPECT_TRUE(driver.tapRow(page.detailsTable, 0, section));
        driver.advance(1);
        const auto top = navigation->topViewController();
        // Stays "?" when the top screen is none of the four types, so a row that opens nothing or
        // the wrong screen fails in the caller's comparison with both texts in the message. The
        // prefix names the type and the id follows it.
        std::string opened = "?";
        if (auto s = std::dynamic_pointer_cast<CreditorRightTransferDetailsViewController>(top)) {
            opened = "transfer details " + s->sign;
        } else if (auto s = std::dynamic_pointer_cast<TransferloanStandardDetailsViewController>(top)) {
            opened = "transfer loan " + s->sign;
        } else if (auto s = std::dynamic_pointer_cast<CreditorRightAssigneeDetailsViewController>(top)) {
            opened = "assignee details " + s->signId;
        } else if (auto s = std::dynamic_pointer_cast<AssigneeLoanStandardDetailsViewController>(top)) {
            opened = "assignee loan " + s->signId;
        }
        EXPECT_TRUE(page.detailsTable->indexPathsForSelectedRows().empty());
        // Logged out, the side screen asks for a login: its prompt lies over
        // everything until it is turned down.
        while (driver.topAlert()) {
            // Stops when the top alert has no such button; otherwise an alert that can't be turned
            // down would keep the loop running for good.
            if (!driver.tapAlertButton("取消")) break;
        }
        // Takes off just the side screen. The page is on top again, so a caller can go on to its
        // other section or tap its back button.
        navigation->popViewController(false);
        drain();
        return opened;
    }
    // Works on a range of label pointers of whatever kind, keeping their order, so a whole column
    // of a page can be compared in one check.
    static Texts texts(const auto& labels) {
        Texts out;
        for (const auto& label : labels) out.push_back(label->text());
        return out;
    }

    std::shared_ptr<kit::Window> window = kit::make<kit::Window>();
    std::shared_ptr<kit::ViewController> container = kit::make<kit::ViewController>();
    // Built from the container, which must therefore stay declared above it: members are
    // initialised in order of declaration.
    std::shared_ptr<BaseNavigationVC> navigation = kit::make<BaseNavigationVC>(container);
    kit::testing::Driver driver;
};

// ---- The notice pages

struct NoticeCase {
    const char* name;
    // Builds a new page with the id already set. The pages keep the id in different members, sign
    // or signId, and this hides the difference from the test body.
    std::function<std::shared_ptr<OutcomeNoticeViewController>(const std::string& id)> make;
    const char* picture;
    // One entry per label, top to bottom; their number also decides where the first label sits.
    Texts lines;
    Texts rows;
    // What sections 0 and 1 open, without the id.
    const char* details;
    const char* loan;
};

// The first three cases belong to the transferring side and open its screens with sign; the last
// belongs to the assignee and opens others with signId. Audit and confirmation differ only in the
// page type and the notice text.
const NoticeCase kNotices[] = {
    {"audit",
     [](const std::string& id) {
         auto page = kit::make<AuditingDebtViewController>();
         page->sign = id;
         return page;
     },
     "finance_audit",
     {"此债权正在审核中,请耐心等候。"},
     {"债权转让详情", "转让的借款标详情"},
     "transfer details ",
     "transfer loan "},
    {"confirmation",
     [](const std::string& id) {
         auto page = kit::make<WaitConfirmedViewController>();
         page->sign = id;
         return page;
     },
     "finance_audit",
     {"此债权正在确认中,请耐心等候。"},
     {"债权转让详情", "转让的借款标详情"},
     "transfer details ",
     "transfer loan "},
    {"transfer failed",
     [](const std::string& id) {
         auto page = kit::make<TranferFailureViewController>();
         page->sign = id;
         return page;
     },
     "finance_failure",
     {"此债权转让时间已过,仍未竞拍成功,", "因此该债权转让失败。"},
     {"债权转让详情", "转让的借款标详情"},
     "transfer details ",
     "transfer loan "},
    {"assignment failed",
     [](const std::string& id) {
         auto page = kit::make<AssigneeDebtFailureViewController>();
         page->signId = id;
         return page;
     },
     "finance_failure",
     {"此债权受让时间已过,仍未转让成功,", "因此该债权受让失败。"},
     {"债权受让详情", "受让的借款标详情"},
     "assignee details ",
     "assignee loan "},
};

// Each page shows its picture and notice without asking the server, even
// with no network and nobody logged in, and its rows hand the id on to its
// side's screens; an empty id goes on as it is.
TEST_F(OutcomePagesTest, NoticePagesShowTheirNoticeAndOpenTheirSidesScreens) {
    // Set before the first push, so a page that tried to load something would meet the missing
    // network and show it in the checks below.
    kit::Reachability::setNetworkAvailable(false);
    for (const NoticeCase& c : kNotices) {
        SCOPED_TRACE(c.name);
        auto page = c.make("ts-8101");
        push(page);
        EXPECT_EQ(transport->count(), 0u);
        // Holds in later passes too only because the loop ends by resetting the alerts that the
        // side screens raise.
        EXPECT_TRUE(kit::AlertView::visibleAlerts().empty());
        EXPECT_EQ(navigation->navigationBar()->displayedTitle(), "详情");
        EXPECT_EQ(navigation->navigationBar()->barTintColor, kit::Color::rgb(58, 164, 249));
        EXPECT_EQ(page->view()->backgroundColor, kit::Color::rgb(245, 245, 245));

        const kit::Rect bounds = page->view()->bounds();
        EXPECT_EQ(page->pictureView->image, kit::Image::named(c.picture));
        // The equality above would also hold with null on both sides; this makes sure there really
        // is a picture.
        ASSERT_NE(page->pictureView->image, nullptr);
        EXPECT_EQ(page->pictureView->frame(), kit::Rect(bounds.width() / 2 - 50, 85, 100, 100));
        EXPECT_EQ(texts(page->noticeLabels), c.lines);
        // A single line starts right at the picture's lower edge, 85 + 100 = 185. Two lines start
        // at 190 and, 30 apart, the second lies at 220.
        const double top = c.lines.size() == 1 ? 185 : 190;
        for (std::size_t i = 0; i < page->noticeLabels.size(); ++i) {
            EXPECT_EQ(page->noticeLabels[i]->frame(),
                      kit::Rect(0, top + 30 * static_cast<double>(i), bounds.width(), 30));
            EXPECT_EQ(page->noticeLabels[i]->font(), kit::Font::boldSystemFont(15));
            EXPECT_EQ(page->noticeLabels[i]->textAlignment, kit::TextAlignment::Center);
        }

        // The table starts 75 above the bottom and is 70 high, which leaves a gap of 5 below it.
        // Scrolling is off, so both rows have to fit.
        EXPECT_EQ(page->detailsTable->frame(), kit::Rect(0, bounds.height() - 75, bounds.width(), 70));
        EXPECT_FALSE(page->detailsTable->scrollEnabled);
        ASSERT_EQ(page->detailsTable->numberOfSections(), 2);
        Texts rows;
        for (int section = 0; section < 2; ++section) {
            auto cell = page->detailsTable->cellForRowAtIndexPath({section, 0});
            ASSERT_NE(cell, nullptr);
            EXPECT_EQ(cell->accessoryType, kit::TableViewCellAccessoryType::DisclosureIndicator);
            rows.push_back(cell->textLabel()->text());
        }
        EXPECT_EQ(rows, c.rows);

        EXPECT_EQ(openedBy(*page, 0), std::string(c.details) + "ts-8101");
        EXPECT_EQ(openedBy(*page, 1), std::string(c.loan) + "ts-8101");
        // Leaves by the bar's left item, as a user would, and not by a direct pop. It relies on
        // openedBy having put the page back on top.
        ASSERT_TRUE(driver.tap(page->navigationController()->navigationBar()->leftItemViews().at(0)));
        driver.advance(1);
        EXPECT_EQ(navigation->topViewController(), container);

        // With an empty id the expected text is the bare prefix, so this shows that the right
        // screen still opens and that no substitute id is passed.
        auto blank = c.make("");
        push(blank);
        EXPECT_EQ(openedBy(*blank, 0), c.details);
        EXPECT_EQ(openedBy(*blank, 1), c.loan);
        popAll();
        // The side screens opened above report the missing login themselves.
        kit::AlertView::reset();
    }
    // Counts over all four cases, side screens included: nothing was sent while signed out and
    // without network.
    EXPECT_EQ(transport->count(), 0u);
}

// ---- The success pages

struct DealCase {
    const char* name;
    std::function<std::shared_ptr<DealOutcomeViewController>(const std::string& id)> make;
    const char* operation;
    // The request parameter that carries the id; its name differs by side, as does the reply
    // member in wayKey.
    const char* idKey;
    const char* wayKey;
    Texts titles;
    // "collectCapital" 1000 (a number) and "5000.00" (a text), as row 5 shows them.
    const char* capitalNumber;
    // A text amount is shown as received plus the unit, the same on both pages. Only a number is
    // treated differently: 1000 gains two decimals on the transferring side and none on the other.
    const char* capitalText;
    const char* details;
};

const DealCase kDeals[] = {
    {"transferred",
     [](const std::string& id) {
         auto page = kit::make<TranferSuccessedViewController>();
         page->sign = id;
         return page;
     },
     "46",
     "sign",
     "transferType",
     {"转让状态:", "转让方式:", "受让方:", "成功转让时间:", "待收本金:", "待收本金成交价:"},
     "1000.00  元",
     "5000.00  元",
     "transfer details "},
    {"acquired",
     [](const std::string& id) {
         auto page = kit::make<AssigneeSuccessedViewController>();
         page->signId = id;
         return page;
     },
     "54",
     "signId",
     "assigneeWay",
     {"受让状态:", "受让方式:", "转让人:", "成功转让时间:", "待收本金:", "待收本金成交价:"},
     "1000  元",
     "5000.00  元",
     "assignee details "},
};

// One request by the page's id; the reply fills rows 2 to 6 by the page's
// side; the rows hand the id on.
TEST_F(OutcomePagesTest, SuccessPagesShowTheDeal) {
    logIn();
    for (const DealCase& c : kDeals) {
        SCOPED_TRACE(c.name);
        // The transport keeps counting across the cases, so one request is proved by the
        // difference and not by a total of 1.
        const std::size_t before = transport->count();
        auto page = c.make("ts-8105");
        push(page);
        ASSERT_EQ(transport->count(), before + 1);
        const auto& sent = transport->last();
        EXPECT_EQ(sent.path, "/app/services");
        EXPECT_EQ(sent.parameter("OPT"), c.operation);
        EXPECT_EQ(sent.parameter("body"), "");
        EXPECT_EQ(sent.parameter(c.idKey), "ts-8105");
        EXPECT_EQ(texts(page->titleLabels), c.titles);
        EXPECT_EQ(texts(page->valueLabels), (Texts{"已成功", "", "", "", "", ""}));

        // An "error" of -1 is the reply that fills the page; the refusals further down use -8. The
        // time has 21 characters and is cut to its first 19, which drops the ".0".
        answer({{"error", "-1"},
                {c.wayKey, 1},
                {"assigneeName", "wang_fang"},
                {"successTransferTime", "2015-06-01 12:30:45.0"},
                {"collectCapital", 1000},
                {"collectBid", "980.00"}});
        EXPECT_EQ(texts(page->valueLabels), (Texts{"已成功", "定向转让", "wang_fang", "2015-06-01 12:30:45",
                                                   c.capitalNumber, "980.00  元"}));
        // Index 4 is row 5, the capital, which has a colour set by the page's own terms; row 2
        // keeps the plain grey.
        EXPECT_EQ(page->valueLabels[4]->textColor, page->terms().moneyColor);
        EXPECT_EQ(page->valueLabels[1]->textColor, kit::Color::rgb(170, 170, 170));
        EXPECT_EQ(openedBy(*page, 0), std::string(c.details) + "ts-8105");
        popAll();
    }
}

// Every way but 1 is an auction; a time shorter than 19 characters shows
// whole; a null keeps its row empty (the other party too); "collectCapital"
// as a text; a wrong-typed member is no value.
TEST_F(OutcomePagesTest, SuccessPagesReadEachMemberByItsRule) {
    logIn();
    struct Reply {
        Json way;
        Json name;
        Json time;
        Json capital;
        Json bid;
        Texts shown;  // rows 2 to 6; "$text" for the page's row 5 of "5000.00"
    };
    // Covers numbers and texts in the same member. The name 7 shows as "7", the way "1" counts as
    // 1, and the bid 980.5 gains no second decimal. A numeric time is shown as its 13 digits, not
    // turned into a date. An empty bid is still a value, so its unit appears, while a null bid
    // leaves the row wholly empty.
    const Reply replies[] = {
        {0, nullptr, nullptr, nullptr, nullptr, {"竞价转让", "", "", "", ""}},
        {2, 7, "2015-06-01", "5000.00", 980.5, {"竞价转让", "7", "2015-06-01", "$text", "980.5  元"}},
        {"1", Json::array(), Json::object(), true, Json::array(), {"定向转让", "", "", "", ""}},
        {nullptr,
         "李四",
         1433133045000,
         Json::array(),
         "",
         {"竞价转让", "李四", "1433133045000", "", "  元"}},
    };
    for (const DealCase& c : kDeals) {
        for (const Reply& r : replies) {
            // Way and time together differ in all four replies, so a failure can be traced to one
            // of them.
            SCOPED_TRACE(std::string(c.name) + " " + r.way.dump() + " " + r.time.dump());
            auto page = c.make("ts-8105");
            push(page);
            answer({{"error", -1},
                    {c.wayKey, r.way},
                    {"assigneeName", r.name},
                    {"successTransferTime", r.time},
                    {"collectCapital", r.capital},
                    {"collectBid", r.bid}});
            Texts expected{"已成功"};
            // The replies are shared by both pages, so the marker is replaced here by the text the
            // current case expects for row 5.
            for (const std::string& text : r.shown)
                expected.push_back(text == "$text" ? c.capitalText : text);
            EXPECT_EQ(texts(page->valueLabels), expected);
            popAll();
        }
        // No members at all: the defaults.
        auto page = c.make("ts-8105");
        push(page);
        answer({{"error", "-1"}});
        EXPECT_EQ(texts(page->valueLabels), (Texts{"已成功", "竞价转让", "", "", "", ""}));
        popAll();
    }
}

// Signed out: the re-login prompt and nothing sent; a refusal shows "msg"
// and leaves the values; no network shows "无可用网络"; leaving cancels.
TEST_F(OutcomePagesTest, SuccessPagesFailures) {
    // Four failures run in turn on new pages: signed out, refused, left early, no network. The
    // first needs the sign-out at the top, because the pass before it ended signed in.
    for (const DealCase& c : kDeals) {
        SCOPED_TRACE(c.name);
        logOut();
        const std::size_t before = transport->count();
        auto page = c.make("ts-8105");
        push(page);
        EXPECT_EQ(transport->count(), before);
        const auto alerts = kit::AlertView::visibleAlerts();
        ASSERT_EQ(alerts.size(), 1u);
        EXPECT_EQ(alerts.front()->message, ReLogin::kExpiredMessage);
        // The prompt lies over the screen, so it is answered before the page is popped and the
        // login put in place.
        ASSERT_TRUE(driver.tapAlertButton(1));
        popAll();

        logIn();
        page = c.make("ts-8105");
        push(page);
        answer({{"error", "-8"}, {"msg", "该债权转让不存在"}});
        EXPECT_EQ(driver.banner().text, "该债权转让不存在");
        EXPECT_EQ(texts(page->valueLabels), (Texts{"已成功", "", "", "", "", ""}));
        kit::Banner::shared()->dismiss();
        popAll();

        page = c.make("ts-8105");
        push(page);
        // The transport numbers requests from 0, so the newest is the count less one: after three
        // requests it is 2. It is noted before leaving, while the request is still unanswered.
        const std::size_t sent = transport->count() - 1;
        ASSERT_TRUE(driver.tap(page->navigationController()->navigationBar()->leftItemViews().at(0)));
        driver.advance(1);
        EXPECT_EQ(navigation->topViewController(), container);
        EXPECT_TRUE(transport->wasCancelled(sent));
        // A cancelled request is not reported as an error. The refusal's banner was dismissed
        // earlier, so a visible one here could only come from leaving.
        EXPECT_FALSE(driver.banner().visible);

        // The user is still signed in, so the page gets past the login check and the message comes
        // from the network alone.
        kit::Reachability::setNetworkAvailable(false);
        push(c.make("ts-8105"));
        EXPECT_EQ(driver.banner().text, "无可用网络");
        kit::Banner::shared()->dismiss();
        // Reachability is shared, and the next case has to send requests again for its refusal to
        // be answered.
        kit::Reachability::setNetworkAvailable(true);
        popAll();
    }
}

// ---- The not-passed page

class NoPassTest : public OutcomePagesTest {
  protected:
    // Opens a new page with a fixed id over the container. Log in or out before calling it; the
    // returned page lets a test read the labels after the reply.
    std::shared_ptr<TranferNoPassViewController> open() {
        auto page = kit::make<TranferNoPassViewController>();
        page->sign = "ts-8107";
        push(page);
        return page;
    }
};

// The result, the audit time on the 24-hour clock in the device's zone and
// the reason; both start empty and a null leaves them so.
TEST_F(NoPassTest, ShowsTheAuditInTheDevicesZone) {
    logIn();
    // 2024-07-01 06:30:45 UTC.
    constexpr long long kAudited = 1719815445000;
    // The same instant read in two zones: 06:30:45 UTC is 14-30-45 at +8 and 01-30-45 at -5. The
    // afternoon hour proves the 24-hour clock, since a 12-hour one would give 02. The start column
    // is instant 0 in the same zones, which at -5 falls on the last day of 1969.
    struct Zone {
        kit::TimeZone zone;
        const char* shown;
        const char* start;
    };
    const Zone zones[] = {
        {kit::TimeZone::gmt8(), "2024-07-01 14-30-45", "1970-01-01 08-00-00"},
        {kit::TimeZone::fixed(-5 * 3600), "2024-07-01 01-30-45", "1969-12-31 19-00-00"},
    };
    for (const Zone& z : zones) {
        SCOPED_TRACE(z.zone.identifier());
        // Held in a named variable so the zone lasts until the end of the pass; an unnamed
        // temporary would be gone before the page opens.
        kit::ScopedDeviceTimeZone zone(z.zone);
        const std::size_t before = transport->count();
        auto page = open();
        ASSERT_EQ(transport->count(), before + 1);
        EXPECT_EQ(transport->last().parameter("OPT"), "48");
        EXPECT_EQ(transport->last().parameter("body"), "");
        EXPECT_EQ(transport->last().parameter("sign"), "ts-8107");
        EXPECT_EQ(texts(page->titleLabels), (Texts{"审核结果:", "审核时间:", "不通过原因:"}));
        EXPECT_EQ(page->auditResult->text(), "不通过");
        EXPECT_EQ(page->auditTime->text(), "");
        EXPECT_EQ(page->nopassReason->text(), "");

        answer(
            {{"error", "-1"}, {"successTransferTime", kAudited}, {"nopassReason", "借款人信息与实际不符"}});
        EXPECT_EQ(page->auditTime->text(), z.shown);
        EXPECT_EQ(page->nopassReason->text(), "借款人信息与实际不符");
        EXPECT_EQ(openedBy(*page, 1), "transfer loan ts-8107");
        popAll();

        // The time as a text; without one, the start of 1970.
        page = open();
        // The same milliseconds as digits in a text must give the same time as the number did.
        answer({{"error", "-1"}, {"successTransferTime", std::to_string(kAudited)}});
        EXPECT_EQ(page->auditTime->text(), z.shown);
        popAll();
        page = open();
        // A missing time is not the same as a null one: it counts as 0 and shows the start of
        // 1970, while the next test expects a null to leave the label empty. The missing reason is
        // empty either way.
        answer({{"error", "-1"}});
        EXPECT_EQ(page->auditTime->text(), z.start);
        EXPECT_EQ(page->nopassReason->text(), "");
        popAll();
    }
}

TEST_F(NoPassTest, NullsRefusalsAndNoUser) {
    logIn();
    auto page = open();
    answer({{"error", "-1"}, {"successTransferTime", nullptr}, {"nopassReason", nullptr}});
    EXPECT_EQ(page->auditTime->text(), "");
    EXPECT_EQ(page->nopassReason->text(), "");
    popAll();

    page = open();
    // Members of the wrong type act like null and not like missing ones, so the time stays empty
    // instead of falling back to 1970.
    answer({{"error", "-1"}, {"successTransferTime", Json::array()}, {"nopassReason", Json::object()}});
    EXPECT_EQ(page->auditTime->text(), "");
    EXPECT_EQ(page->nopassReason->text(), "");
    popAll();

    page = open();
    // A refusal goes to the banner and leaves the time empty; reading it as a reply without a time
    // would have shown the start of 1970.
    answer({{"error", "-8"}, {"msg", "该债权转让不存在"}});
    EXPECT_EQ(driver.banner().text, "该债权转让不存在");
    EXPECT_EQ(page->auditTime->text(), "");
    kit::Banner::shared()->dismiss();
    popAll();

    logOut();
    // Three requests have already been sent by the pages above, so the signed-out page is measured
    // against the count at this point.
    const std::size_t before = transport->count();
    open();
    EXPECT_EQ(transport->count(), before);
    ASSERT_EQ(kit::AlertView::visibleAlerts().size(), 1u);
    EXPECT_EQ(kit::AlertView::visibleAlerts().front()->title, ReLogin::kTitle);
}

}  // namespace
}  // namespace outcome_pages_test
}  // namespace mw
