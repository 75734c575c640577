// The creditor-right details and the loan behind a right, on the transferor's
// and the assignee's side: one table of cases over all four pages.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/app_delegate.h"
#include "kit/net/reachability.h"
#include "kit/testing/driver.h"
#include "kit/ui/alert_view.h"
#include "kit/ui/application.h"
#include "kit/ui/bar_button_item.h"
#include "kit/ui/navigation_bar.h"
#include "kit/ui/navigation_item.h"
#include "kit/ui/window.h"
#include "kit/widgets/banner.h"
#include "screen/base_navigation_vc.h"
#include "screen/re_login.h"
#include "src/net/net_fixture.h"
#include "src/test_roles.h"
#include "transfer/assignee_loan_standard_details_view_controller.h"
#include "transfer/creditor_right_assignee_details_view_controller.h"
#include "transfer/creditor_right_transfer_details_view_controller.h"
#include "transfer/transferloan_standard_details_view_controller.h"
#include "user/user_info.h"

namespace mw {
namespace creditor_right_details_pages_test {
namespace {

using Json = kit::Json;

// Every case table names its page with one of these values, and open() turns the value into a
// controller. A further page needs a case in nameOf() and open(), a place in isDetails(), and a
// row in kAskings to be covered by the tests that loop over that table.
enum class Page { TransferDetails, AssigneeDetails, TransferLoan, AssigneeLoan };

// The result goes into SCOPED_TRACE, so a failure inside a table loop names the page it happened
// on.
const char* nameOf(Page page) {
    switch (page) {
        case Page::TransferDetails:
            return "transferor's details";
        case Page::AssigneeDetails:
            return "assignee's details";
        case Page::TransferLoan:
            return "transferor's loan";
        case Page::AssigneeLoan:
            return "assignee's loan";
    }
    // Reached only by a value outside the enumerators, since each of the four cases returns.
    return "";
}

// What each page asks and is titled.
struct Asking {
    Page page;
    const char* operation;
    const char* identifierKey;
    const char* title;
};
// The transferor's pages send their identifier as "sign" and the assignee's as "signId", so a page
// that used the other side's key would fail its row.
const Asking kAskings[] = {
    {Page::TransferDetails, "49", "sign", "转让债权详情"},
    {Page::AssigneeDetails, "56", "signId", "债权受让详情"},
    {Page::TransferLoan, "50", "sign", "详情"},
    {Page::AssigneeLoan, "57", "signId", "受让的借款标详情"},
};

// A full reply of each operation as the server sends one.
Json detailsReply() {
    // An "error" of "-1" is the reply the pages fill their labels from, while the refusal test
    // sends "-8". "receiveCorpus" and "debtAmount" differ on purpose in value: 5000.00 against
    // 5125.5 shows which of the two a side has read.
    return {{"error", "-1"},
            {"msg", ""},
            {"transferName", "王**"},
            {"transferTitle", "个人消费周转借款债权转让"},
            {"transferBP", 4800},
            {"transferDeadline", "2015-06-30 12:00:00.0"},
            {"transferReason", "资金周转"},
            {"receiveCorpus", "5000.00"},
            {"debtAmount", 5125.5}};
}
// Amounts arrive both as numbers and as strings, so the pages have to read either. 10650.5 has one
// decimal, which tells a side that formats it ("10650.50") from one that shows it as sent
// ("10650.5").
Json loanReply() {
    return {{"error", "-1"},
            {"msg", ""},
            {"borrowid", 2001},
            {"borrowerName", "zhang_wei"},
            {"borrowType", "信用标"},
            {"borrowTitle", "个人消费周转借款"},
            {"bidCapital", 10000},
            {"annualRate", 12.5},
            {"interestSum", 10650.5},
            {"receivedAmount", "2662.63"},
            {"remain_received_amount", 7987.87},
            {"expiryDate", "2015-06-30 00:00:00.0"},
            {"collectCapital", 7500}};
}

// A case runs as open(), then usually answer(), then checks, then close(). Between open() and
// close() exactly one of `details` and `loan` is set, and values() and label() choose their branch
// by testing `details`.
class CreditorRightPagesTest : public testing::NetTestCase {
  protected:
    // The application's session, navigator and screen factory, as its delegate installs them.
    const testing::ApplicationRoles applicationRoles;
    // The body runs after the member initialisers, so `navigation` already has `opener` at its
    // root when it becomes the window's root controller.
    CreditorRightPagesTest() {
        kit::Application::shared().reset();
        serveTime(R"({"time":"2024-07-01 15:00:00"})");
        window->setRootViewController(navigation);
        window->makeKeyAndVisible();
    }
    // A fatal assertion leaves a test before its close(), so the shared banner and application are
    // also put back here for the next test.
    ~CreditorRightPagesTest() override {
        kit::Banner::shared()->dismiss();
        kit::Application::shared().reset();
    }

    // Being signed in means here that the application's delegate holds a user with an id. Nothing
    // in the fixture undoes this before the destructor, so a test needing both states must run its
    // signed-out cases first.
    void logIn() {
        auto app = kit::make<AppDelegate>();
        app->userInfo = kit::make<UserInfo>();
        app->userInfo->userId = "10086";
        kit::Application::shared().setDelegate(app);
    }
    // Builds the controller for `page`, gives it the identifier and pushes it. The default id
    // serves all four pages in tests that do not look at the identifier sent. Call close() before
    // opening another page, or a details page left in `details` would hide a loan page from
    // values() and label().
    void open(Page page, const std::string& id = "ts-8101") {
        switch (page) {
            case Page::TransferDetails: {
                // The concrete type is needed only to set the identifier, which has a different
                // name on each side. Afterwards the same object is held by `details` for its
                // labels and by `screen` for what any controller offers.
                auto shown = kit::make<CreditorRightTransferDetailsViewController>();
                shown->sign = id;
                details = shown;
                screen = shown;
                break;
            }
            case Page::AssigneeDetails: {
                auto shown = kit::make<CreditorRightAssigneeDetailsViewController>();
                shown->signId = id;
                details = shown;
                screen = shown;
                break;
            }
            case Page::TransferLoan: {
                auto shown = kit::make<TransferloanStandardDetailsViewController>();
                shown->sign = id;
                loan = shown;
                screen = shown;
                break;
            }
            case Page::AssigneeLoan: {
                auto shown = kit::make<AssigneeLoanStandardDetailsViewController>();
                shown->signId = id;
                loan = shown;
                screen = shown;
                break;
            }
        }
        // The identifier is set before the push because the page sends its request as it comes up.
        // After drain() that request is the transport's last one, which is what answer() and
        // failLast() act on.
        navigation->pushViewController(screen, false);
        drain();
    }
    // Returns the fixture to the bare opener so the next case starts without a page, banner or
    // alert from this one. It may also be called when the page has already been popped. `screen`
    // is not cleared and keeps the last page until the next open().
    void close() {
        navigation->popToRootViewController(false);
        drain();
        kit::Banner::shared()->dismiss();
        for (const auto& alert : kit::AlertView::visibleAlerts())
            alert->dismissWithClickedButtonIndex(1, false);
        drain();
        // Both are cleared whichever was set, because a stale `details` would win over `loan` in
        // the next case.
        details.reset();
        loan.reset();
    }
    // The two details pages share one reply shape and the two loan pages the other, so tests use
    // this to pick between detailsReply() and loanReply().
    static bool isDetails(Page page) {
        return page == Page::TransferDetails || page == Page::AssigneeDetails;
    }
    // Answers the most recent request, so the page under test must have sent one. drain() lets the
    // page handle the reply, and the labels can be read as soon as this returns.
    void answer(const Json& reply) {
        transport->respondLast(200, "text/plain", reply.dump());
        drain();
    }
    // The page's value labels, by their names, in row order.
    std::vector<std::shared_ptr<kit::Label>> values() const {
        // Each side lists its own rows as pointers to label members, and applying one to the open
        // page gives the label itself. The transferor's side yields five labels and the assignee's
        // six, as the latter starts with the transferor's name.
        if (details) {
            std::vector<std::shared_ptr<kit::Label>> out;
            for (const auto& row : details->side().rows) out.push_back((*details).*row.label);
            return out;
        }
        // The loan rows come from a static list, so both sides yield the same eleven labels in the
        // same order.
        std::vector<std::shared_ptr<kit::Label>> out;
        for (const auto& row : LoanStandardDetailsViewController::rows()) out.push_back((*loan).*row.label);
        return out;
    }
    // Finds a label of the open page by name. The result is null for an unknown name, and also for
    // a label the open side does not build, such as "transferName" on the transferor's details.
    std::shared_ptr<kit::Label> label(const std::string& name) const {
        if (details) {
            for (const auto& [key, member] :
                 std::vector<std::pair<std::string, CreditorRightDetailsViewController::LabelMember>>{
                     {"transferName", &CreditorRightDetailsViewController::transferName},
                     {"transferTitle", &CreditorRightDetailsViewController::transferTitle},
                     {"receiveCorpus", &CreditorRightDetailsViewController::receiveCorpus},
                     {"transferBP", &CreditorRightDetailsViewController::transferBP},
                     {"transferDeadline", &CreditorRightDetailsViewController::transferDeadline},
                     {"transferReason", &CreditorRightDetailsViewController::transferReason}}) {
                if (key == name) return (*details).*member;
            }
            return nullptr;
        }
        const auto& rows = LoanStandardDetailsViewController::rows();
        // Names and rows are paired by index alone: index 8 is "remainAmount", the label filled
        // from "remain_received_amount". loanLabelNames must therefore keep the order of rows()
        // and have a name for each of them, or the lookup returns the wrong label or reads past
        // the array.
        for (std::size_t index = 0; index < rows.size(); ++index) {
            if (loanLabelNames[index] == name) return (*loan).*rows[index].label;
        }
        return nullptr;
    }
    // Gives the texts in row order, so a whole page can be compared with one expected list.
    std::vector<std::string> shownTexts() const {
        std::vector<std::string> out;
        for (const auto& value : values()) out.push_back(value->text());
        return out;
    }

    static constexpr const char* loanLabelNames[] = {
        "borrowid",    "borrowerName",   "borrowType",   "borrowTitle", "bidCapital",    "annualRate",
        "interestSum", "receivedAmount", "remainAmount", "expiryDate",  "collectCapital"};

    std::shared_ptr<kit::Window> window = kit::make<kit::Window>();
    // Must stay declared before `navigation`, whose initialiser takes it: members are initialised
    // in declaration order.
    std::shared_ptr<kit::ViewController> opener = kit::make<kit::ViewController>();
    std::shared_ptr<BaseNavigationVC> navigation = kit::make<BaseNavigationVC>(opener);
    std::shared_ptr<kit::ViewController> screen;
    // Held by the type both details sides share, so one set of checks serves both. It is null
    // while a loan page is open.
    std::shared_ptr<CreditorRightDetailsViewController> details;
    std::shared_ptr<LoanStandardDetailsViewController> loan;
    kit::testing::Driver driver;
};

// Each page asks its operation once with its identifier under its own key,
// titles itself on the blue bar and shows its captions with empty values
// until the reply; back pops the page and drops the request.
TEST_F(CreditorRightPagesTest, EachPageAsksItsOperationByItsIdentifier) {
    logIn();
    for (const Asking& asking : kAskings) {
        SCOPED_TRACE(nameOf(asking.page));
        // The transport goes on counting through the loop, so each page is measured against the
        // count just before it opened.
        const std::size_t before = transport->count();
        open(asking.page, "id-7");
        ASSERT_EQ(transport->count(), before + 1);
        const auto& sent = transport->last();
        EXPECT_EQ(sent.parameter("OPT"), asking.operation);
        EXPECT_EQ(sent.parameter("body"), "");
        EXPECT_EQ(sent.parameter(asking.identifierKey), "id-7");
        EXPECT_EQ(screen->title(), asking.title);
        EXPECT_EQ(navigation->navigationBar()->barTintColor, kit::Color::rgb(58, 164, 249));
        EXPECT_EQ(screen->view()->backgroundColor, kit::Color::whiteColor());
        // No reply has been given yet, so a text here could only have come from the page itself.
        for (const auto& value : values()) EXPECT_EQ(value->text(), "");
        // The first item on the left of the bar is the back button. It is tapped while the request
        // is still unanswered, which is what makes the cancellation below observable.
        ASSERT_TRUE(driver.tap(screen->navigationController()->navigationBar()->leftItemViews().at(0)));
        drain();
        EXPECT_EQ(navigation->topViewController(), opener);
        // Requests are indexed from zero, so count() - 1 is the one this page sent.
        EXPECT_TRUE(transport->wasCancelled(transport->count() - 1));
        // The page is already popped, but `details` or `loan` still holds it and has to be cleared
        // before the next one opens.
        close();
    }
}

// The rows: captions at x 10, values in bold red beside them; the two
// details sides lay their rows differently, the loan sides alike.
TEST_F(CreditorRightPagesTest, RowsSitWhereEachSidePutsThem) {
    struct Row {
        Page page;
        const char* caption;
        kit::Rect captionFrame;
        const char* label;
        kit::Rect valueFrame;
    };
    // Details rows are 40 apart from y 95, so the assignee's principal, at row index 2, is at 95 +
    // 2 * 40 = 175. Loan rows are 35 apart from y 90, so "interestSum", at index 6, is at 90 + 6 *
    // 35 = 300. A value starts where its caption ends, as in 10 + 135 = 145, except on the
    // transferor's details, where captions are 150 wide and values start at 80 or 110.
    const Row rows[] = {
        {Page::TransferDetails, "转让标题:", {10, 95, 150, 30}, "transferTitle", {80, 95, 160, 30}},
        {Page::TransferDetails, "转让截止时间:", {10, 215, 150, 30}, "transferDeadline", {110, 215, 160, 30}},
        {Page::TransferDetails, "转让原因:", {10, 255, 150, 30}, "transferReason", {80, 255, 160, 30}},
        {Page::AssigneeDetails, "转让人:", {10, 95, 60, 30}, "transferName", {70, 95, 180, 30}},
        {Page::AssigneeDetails, "待收本金:", {10, 175, 75, 30}, "receiveCorpus", {85, 175, 160, 30}},
        {Page::AssigneeDetails, "转让截止时间:", {10, 255, 105, 30}, "transferDeadline", {115, 255, 160, 30}},
        {Page::AssigneeDetails, "转让原因:", {10, 295, 75, 30}, "transferReason", {85, 295, 160, 30}},
        {Page::TransferLoan, "借款标编号:", {10, 90, 90, 30}, "borrowid", {100, 90, 160, 30}},
        {Page::TransferLoan, "借款标标题:", {10, 195, 90, 30}, "borrowTitle", {100, 195, 200, 30}},
        {Page::AssigneeLoan, "本息合计应收金额:", {10, 300, 135, 30}, "interestSum", {145, 300, 160, 30}},
        {Page::AssigneeLoan, "待收本金:", {10, 440, 75, 30}, "collectCapital", {85, 440, 160, 30}},
    };
    logIn();
    for (const Row& row : rows) {
        SCOPED_TRACE(std::string(nameOf(row.page)) + " " + row.caption);
        open(row.page);
        // No reply is given in this test, because captions and frames are in place as soon as the
        // page is open.
        const auto caption = driver.findByText(row.caption);
        ASSERT_NE(caption, nullptr);
        EXPECT_EQ(caption->frame(), row.captionFrame);
        const auto value = label(row.label);
        ASSERT_NE(value, nullptr);
        EXPECT_EQ(value->frame(), row.valueFrame);
        EXPECT_EQ(value->font(), kit::Font::boldSystemFont(15));
        EXPECT_EQ(value->textColor, kit::Color::redColor());
        close();
    }
    open(Page::TransferDetails);
    EXPECT_EQ(details->titleArr, (std::vector<std::string>{
                                     "转让标题:", "待收本金:", "转让底价:", "转让截止时间:", "转让原因:"}));
    // This side has no row for the transferor's name, so its label is never made. Code reaching
    // labels through `details` has to allow for that null.
    EXPECT_EQ(details->transferName, nullptr);
    close();
    open(Page::AssigneeDetails);
    EXPECT_EQ(details->titleArr, (std::vector<std::string>{"转让人:", "转让标题:", "待收本金:", "转让底价:",
                                                           "转让截止时间:", "转让原因:"}));
    close();
}

// A member of a full reply replaced by `value` (or removed, for a missing
// one), shown in `label` on `page`.
struct Shown {
    Page page;
    // The reply's key and the label's name are kept apart because they can differ: "debtAmount"
    // fills "receiveCorpus" on the assignee's side, and "remain_received_amount" fills
    // "remainAmount" on both.
    const char* key;
    Json value;
    const char* label;
    const char* text;
};

TEST_F(CreditorRightPagesTest, EachLabelShowsItsMemberAsItsSideReadsIt) {
    // A marker compared by value in the loop, where it means that the key is erased. It is an
    // object so that it cannot equal any of the strings and numbers used as real values.
    const Json missing = Json::object({{"missing", true}});
    // The sides do not differ on every amount: "bidCapital" has two decimals on both, and
    // "remain_received_amount" is shown as sent on both. The large amounts lie just above 2^24 =
    // 16777216, where single-precision values are 2 apart, so 16777217.25 would become 16777218.
    // Dates lose a trailing ".0", while a bare date has to come through whole.
    const Shown cases[] = {
        // The details: text as sent, the floor price in yuan on the transferor's side only.
        {Page::TransferDetails, "transferTitle", "车贷债权", "transferTitle", "车贷债权"},
        {Page::AssigneeDetails, "transferTitle", "车贷债权", "transferTitle", "车贷债权"},
        {Page::AssigneeDetails, "transferName", "王**", "transferName", "王**"},
        {Page::TransferDetails, "transferBP", 1000, "transferBP", " 1000.00 元"},
        {Page::AssigneeDetails, "transferBP", 1000, "transferBP", "1000"},
        {Page::TransferDetails, "transferBP", "1000.5", "transferBP", " 1000.50 元"},
        {Page::AssigneeDetails, "transferBP", "1000.5", "transferBP", "1000.5"},
        // Read in double precision: in single precision this is 16777218.00.
        {Page::TransferDetails, "transferBP", 16777217.25, "transferBP", " 16777217.25 元"},
        {Page::TransferDetails, "receiveCorpus", "5000.00", "receiveCorpus", "5000.00"},
        // The assignee's principal comes from "debtAmount", never "receiveCorpus".
        {Page::AssigneeDetails, "debtAmount", 5125.5, "receiveCorpus", "5125.5"},
        {Page::AssigneeDetails, "debtAmount", missing, "receiveCorpus", ""},
        {Page::TransferDetails, "transferDeadline", "2015-06-30 12:00:00.0", "transferDeadline",
         "2015-06-30 12:00:00"},
        {Page::AssigneeDetails, "transferDeadline", "2015-06-30 12:00:00.0", "transferDeadline",
         "2015-06-30 12:00:00"},
        {Page::TransferDetails, "transferDeadline", "2015-06-30", "transferDeadline", "2015-06-30"},
        {Page::AssigneeDetails, "transferDeadline", "2015-06-30", "transferDeadline", "2015-06-30"},
        {Page::TransferDetails, "transferReason", 7, "transferReason", "7"},
        // The loan: the transferor's amounts with two decimals, the assignee's as sent.
        {Page::TransferLoan, "borrowid", 2001, "borrowid", "2001"},
        {Page::AssigneeLoan, "borrowid", 2001, "borrowid", "2001"},
        {Page::TransferLoan, "bidCapital", 10000, "bidCapital", "10000.00"},
        {Page::AssigneeLoan, "bidCapital", 10000, "bidCapital", "10000.00"},
        {Page::TransferLoan, "annualRate", 12.5, "annualRate", "12.5%"},
        {Page::AssigneeLoan, "annualRate", "12.5", "annualRate", "12.5%"},
        {Page::TransferLoan, "interestSum", 1050.5, "interestSum", "1050.50"},
        {Page::AssigneeLoan, "interestSum", 1050.5, "interestSum", "1050.5"},
        {Page::TransferLoan, "interestSum", 16777217.25, "interestSum", "16777217.25"},
        {Page::TransferLoan, "receivedAmount", "2662.6", "receivedAmount", "2662.60"},
        {Page::AssigneeLoan, "receivedAmount", "2662.6", "receivedAmount", "2662.6"},
        {Page::TransferLoan, "remain_received_amount", 7987.5, "remainAmount", "7987.5"},
        {Page::AssigneeLoan, "remain_received_amount", 7987.5, "remainAmount", "7987.5"},
        {Page::TransferLoan, "expiryDate", "2015-06-30 12:00:00.0", "expiryDate", "2015-06-30 12:00:00"},
        {Page::AssigneeLoan, "expiryDate", "2015-06-30 12:00:00.0", "expiryDate", "2015-06-30 12:00:00"},
        {Page::AssigneeLoan, "expiryDate", "2015-06-30", "expiryDate", "2015-06-30"},
        {Page::TransferLoan, "collectCapital", 7500, "collectCapital", "7500.00"},
        {Page::AssigneeLoan, "collectCapital", 7500, "collectCapital", "7500"},
    };
    logIn();
    for (const Shown& c : cases) {
        SCOPED_TRACE(std::string(nameOf(c.page)) + " " + c.key + " " + c.value.dump());
        open(c.page);
        // A fresh full reply is built for each case, so one case's change never reaches the next.
        Json reply = isDetails(c.page) ? detailsReply() : loanReply();
        if (c.value == missing) {
            reply.erase(c.key);
        } else {
            reply[c.key] = c.value;
        }
        answer(reply);
        // label() can return null, so this stops the test before the text is read through it.
        ASSERT_NE(label(c.label), nullptr);
        EXPECT_EQ(label(c.label)->text(), c.text);
        close();
    }
}

// A missing, null or wrong-typed member shows its side's empty case: empty on
// the details pages; "0" or empty on the loan pages, as each side reads the
// row. The other labels are filled all the same.
TEST_F(CreditorRightPagesTest, AbsentMembersShowTheirSidesEmptyCase) {
    // `transferor` and `assignee` are the texts expected on each side; a null pointer means that
    // the side has no such label and is skipped.
    struct Absent {
        const char* key;
        const char* label;
        const char* transferor;
        const char* assignee;
    };
    // The sides part on two rows: without "bidCapital" or "annualRate" the transferor's page shows
    // "0" and the assignee's stays empty. That "0" has neither decimals nor a percent sign.
    const Absent loanCases[] = {
        {"borrowid", "borrowid", "", ""},
        {"borrowerName", "borrowerName", "", ""},
        {"borrowType", "borrowType", "", ""},
        {"borrowTitle", "borrowTitle", "", ""},
        {"bidCapital", "bidCapital", "0", ""},
        {"annualRate", "annualRate", "0", ""},
        {"interestSum", "interestSum", "0", "0"},
        {"receivedAmount", "receivedAmount", "0", "0"},
        {"remain_received_amount", "remainAmount", "0", "0"},
        {"expiryDate", "expiryDate", "", ""},
        {"collectCapital", "collectCapital", "0", "0"},
    };
    // Spoiling "receiveCorpus" leaves the assignee's principal at "5125.5", since that side reads
    // "debtAmount", which is still intact.
    const Absent detailsCases[] = {
        {"transferName", "transferName", nullptr, ""}, {"transferTitle", "transferTitle", "", ""},
        {"transferBP", "transferBP", "", ""},          {"transferDeadline", "transferDeadline", "", ""},
        {"transferReason", "transferReason", "", ""},  {"receiveCorpus", "receiveCorpus", "", "5125.5"},
    };
    // The string "missing" is a marker for erasing the key and is never sent. Numbers are not
    // listed as wrong types because text rows accept them: a "transferReason" of 7 shows as "7".
    const Json absences[] = {nullptr, Json::array({1}), Json::object({{"a", 1}}), true, "missing"};
    logIn();
    // Runs every kind of absence for one member on one page, opening a new page each time. `base`
    // is copied for each, so only the member under test is ever spoiled.
    auto check = [&](Page page, const Absent& c, const char* expected, const Json& base) {
        if (expected == nullptr) return;
        for (const Json& absence : absences) {
            SCOPED_TRACE(std::string(nameOf(page)) + " " + c.key + " " + absence.dump());
            open(page);
            Json reply = base;
            if (absence == "missing") {
                reply.erase(c.key);
            } else {
                reply[c.key] = absence;
            }
            answer(reply);
            EXPECT_EQ(label(c.label)->text(), expected);
            // At most one label may be empty, so one bad member must not stop the others from
            // being filled. With eleven loan labels at least ten need text, and a "0" counts as
            // text.
            std::size_t filled = 0;
            for (const auto& value : values()) filled += value->text().empty() ? 0 : 1;
            EXPECT_GE(filled, values().size() - 1);
            close();
        }
    };
    for (const Absent& c : loanCases) {
        check(Page::TransferLoan, c, c.transferor, loanReply());
        check(Page::AssigneeLoan, c, c.assignee, loanReply());
    }
    for (const Absent& c : detailsCases) {
        check(Page::TransferDetails, c, c.transferor, detailsReply());
        check(Page::AssigneeDetails, c, c.assignee, detailsReply());
    }
}

// The full replies as each page shows them; the transferor's loan passes the
// loan's identity, date and principal to collect through its record.
TEST_F(CreditorRightPagesTest, FullRepliesOnEachPage) {
    // `shown` is in the order values() returns, so moving a row on a page means moving its text
    // here too.
    struct Full {
        Page page;
        std::vector<std::string> shown;
    };
    const Full cases[] = {
        {Page::TransferDetails,
         {"个人消费周转借款债权转让", "5000.00", " 4800.00 元", "2015-06-30 12:00:00", "资金周转"}},
        {Page::AssigneeDetails,
         {"王**", "个人消费周转借款债权转让", "5125.5", "4800", "2015-06-30 12:00:00", "资金周转"}},
        {Page::TransferLoan,
         {"2001", "zhang_wei", "信用标", "个人消费周转借款", "10000.00", "12.5%", "10650.50", "2662.63",
          "7987.87", "2015-06-30 00:00:00", "7500.00"}},
        {Page::AssigneeLoan,
         {"2001", "zhang_wei", "信用标", "个人消费周转借款", "10000.00", "12.5%", "10650.5", "2662.63",
          "7987.87", "2015-06-30 00:00:00", "7500"}},
    };
    logIn();
    for (const Full& c : cases) {
        SCOPED_TRACE(nameOf(c.page));
        open(c.page);
        answer(isDetails(c.page) ? detailsReply() : loanReply());
        EXPECT_EQ(shownTexts(), c.shown);
        // Only this page has `dataArr`, so the checks on the record apply to it alone.
        if (c.page == Page::TransferLoan) {
            // The cast is valid because open() made exactly this type for the page. `records`
            // refers into the controller, which `loan` keeps alive until close(), so it must not
            // be used after that.
            const auto& records =
                std::static_pointer_cast<TransferloanStandardDetailsViewController>(loan)->dataArr;
            ASSERT_EQ(records.size(), 1u);
            // The record holds display text rather than the raw members: the number 2001 is
            // "2001", and 7500 already has its two decimals.
            EXPECT_EQ(records[0].borrowid, "2001");
            EXPECT_EQ(records[0].expiryDate, "2015-06-30 00:00:00");
            EXPECT_EQ(records[0].collectCapital, "7500.00");
            // The principal lent is not passed through the record, although its label on the page
            // shows "10000.00".
            EXPECT_EQ(records[0].bidCapital, "");
        }
        close();
    }
}

// Without a user every page prompts a re-login and sends nothing; the
// assignee's details also take a missing sign id for a lost login.
TEST_F(CreditorRightPagesTest, WithoutAUserOrSignIdThePromptAndNothingSent) {
    struct Refusal {
        Page page;
        bool signedIn;
        const char* id;
    };
    // The signed-in row has to stay last: logIn() is not undone between cases, so a signed-out row
    // after it would run with a user.
    const Refusal cases[] = {
        {Page::TransferDetails, false, "ts-8101"}, {Page::AssigneeDetails, false, "as-8201"},
        {Page::TransferLoan, false, "ts-8101"},    {Page::AssigneeLoan, false, "as-8201"},
        {Page::AssigneeDetails, true, ""},
    };
    for (const Refusal& c : cases) {
        SCOPED_TRACE(std::string(nameOf(c.page)) + (c.signedIn ? " signed in" : " signed out"));
        if (c.signedIn) logIn();
        open(c.page, c.id);
        // The count is absolute, not relative to the case, so a request sent by an earlier case
        // would show here too.
        EXPECT_EQ(transport->count(), 0u);
        const auto alerts = kit::AlertView::visibleAlerts();
        // Exactly one prompt is expected, which relies on close() having dismissed the previous
        // case's alert.
        ASSERT_EQ(alerts.size(), 1u);
        EXPECT_EQ(alerts.front()->title, ReLogin::kTitle);
        EXPECT_EQ(alerts.front()->message, ReLogin::kExpiredMessage);
        // `details` or `loan` is set even when the page refuses to ask, so its labels exist and
        // can be checked.
        for (const auto& value : values()) EXPECT_EQ(value->text(), "");
        close();
    }
}

// A refusal shows its "msg" and leaves the labels empty; no network shows
// "无可用网络"; a failed transport shows nothing.
TEST_F(CreditorRightPagesTest, FailuresShowTheirBannerAndLeaveTheLabelsEmpty) {
    logIn();
    for (const Asking& asking : kAskings) {
        SCOPED_TRACE(nameOf(asking.page));
        open(asking.page);
        // Any page can be given this same reply, because a refusal carries only the code and the
        // message.
        answer({{"error", "-8"}, {"msg", "该债权转让不存在"}});
        EXPECT_EQ(driver.banner().text, "该债权转让不存在");
        for (const auto& value : values()) EXPECT_EQ(value->text(), "");
        close();

        // Each kind of failure gets a new page, since a page asks when it opens and the earlier
        // request has already been answered.
        open(asking.page);
        transport->failLast(kit::Error::timedOut());
        drain();
        // This holds only because the close() before it dismissed the refusal's banner.
        EXPECT_FALSE(driver.banner().visible);
        for (const auto& value : values()) EXPECT_EQ(value->text(), "");
        close();

        // The network is switched off before the page opens, because the page tries to ask while
        // open() runs. No answer is given: the banner is already there when open() returns.
        kit::Reachability::setNetworkAvailable(false);
        open(asking.page);
        EXPECT_EQ(driver.banner().text, "无可用网络");
        // Reachability is shared state, so it is restored before the next page in the loop needs
        // to send. The check above is a non-fatal EXPECT, so this line runs even when the banner
        // is wrong.
        kit::Reachability::setNetworkAvailable(true);
        close();
    }
}

}  // namespace
}  // namespace creditor_right_details_pages_test
}  // namespace mw
