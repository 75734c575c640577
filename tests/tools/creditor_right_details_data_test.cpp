// The creditor-right details and the loan behind a right against the
// stand-in server: every transfer and assignment of the demo set answers on
// both sides, the shown texts follow each side's reading, and an unknown
// identifier is refused.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/app_delegate.h"
#include "data_files.h"
#include "kit/foundation/run_loop.h"
#include "kit/testing/driver.h"
#include "kit/ui/application.h"
#include "kit/ui/window.h"
#include "kit/widgets/banner.h"
#include "screen/base_navigation_vc.h"
#include "service_reply.h"
#include "stand_in_fixture.h"
#include "transfer/assignee_loan_standard_details_view_controller.h"
#include "transfer/creditor_right_assignee_details_view_controller.h"
#include "transfer/creditor_right_transfer_details_view_controller.h"
#include "transfer/transferloan_standard_details_view_controller.h"
#include "user/user_info.h"

namespace standin {
namespace creditor_right_details_data_test {
namespace {

using Json = nlohmann::json;
using Texts = std::vector<std::string>;

// Both ways to the data are used here: call() asks the server for the plain reply, and show() lets
// a page do the asking and then reads its labels.
class CreditorRightDetailsData : public testing::StandInTestCase {
  protected:
    // The user id comes from the shipped account and is not written out, so the test follows the
    // data if the demo lender's id changes.
    CreditorRightDetailsData() {
        kit::Application::shared().reset();
        kit::Application::shared().setDelegate(app);
        auto user = kit::make<mw::UserInfo>();
        user->userId = data.account()["profile"]["id"].get<std::string>();
        app->userInfo = user;
        window->setRootViewController(navigation);
        window->makeKeyAndVisible();
    }
    // The banner is one shared object that outlives the fixture, so one raised in this test is
    // dismissed before the next test can see it.
    ~CreditorRightDetailsData() override {
        kit::Banner::shared()->dismiss();
        kit::Application::shared().reset();
    }

    // Pushes the page and waits for its first label to fill.
    void show(const std::shared_ptr<kit::ViewController>& page, const std::shared_ptr<kit::Label>& first) {
        navigation->pushViewController(page, false);
        // The label passed in has to start empty and be filled from the reply, because its text is
        // the only sign that the reply has arrived. A failed wait is reported but the test goes
        // on, and the text comparison that follows then shows which labels stayed empty.
        EXPECT_TRUE(kit::RunLoop::main().runUntil([&] { return !first->text().empty(); }, 10.0));
    }

    DataFiles data{DataFiles::defaultDirectory()};
    std::shared_ptr<mw::AppDelegate> app = kit::make<mw::AppDelegate>();
    std::shared_ptr<kit::Window> window = kit::make<kit::Window>();
    std::shared_ptr<mw::BaseNavigationVC> navigation =
        kit::make<mw::BaseNavigationVC>(kit::make<kit::ViewController>());
};

// Each transfer of the demo set by "sign", each assignment by "signId".
TEST_F(CreditorRightDetailsData, EveryDemoRecordAnswersOnItsSide) {
    // One row of the table is one operation: the request key it searches by, the identifiers it
    // must know, and a reply member that must hold text. Operations 49 and 50 share the transfers'
    // signs, 56 and 57 the assignments' sign ids.
    struct Ask {
        const char* operation;
        const char* key;
        std::vector<std::string> ids;
        const char* member;
    };
    const Ask asks[] = {
        {"49",
         "sign",
         {"ts-8101", "ts-8102", "ts-8103", "ts-8104", "ts-8105", "ts-8106", "ts-8107", "ts-8108"},
         "transferDeadline"},
        {"50",
         "sign",
         {"ts-8101", "ts-8102", "ts-8103", "ts-8104", "ts-8105", "ts-8106", "ts-8107", "ts-8108"},
         "borrowTitle"},
        {"56", "signId", {"as-8201", "as-8202", "as-8203", "as-8204", "as-8205"}, "transferDeadline"},
        {"57", "signId", {"as-8201", "as-8202", "as-8203", "as-8204", "as-8205"}, "borrowTitle"},
    };
    for (const Ask& ask : asks) {
        for (const std::string& id : ask.ids) {
            const Json reply = call({{"OPT", ask.operation}, {"body", ""}, {ask.key, id}}).json;
            EXPECT_EQ(reply["error"], "-1") << ask.operation << " " << id;
            ASSERT_TRUE(reply[ask.member].is_string()) << ask.operation << " " << id;
            // A deadline needs at least a full date and time: "2025-03-31 23:59:59" has 19
            // characters. A bare date, with 10, would fail, while a longer form with fractions of
            // a second passes.
            if (std::string(ask.member) == "transferDeadline") {
                EXPECT_GE(reply[ask.member].get<std::string>().size(), 19u) << ask.operation << " " << id;
            }
        }
        // The same unknown value serves all four operations, since it is neither a sign nor a sign
        // id in the lists above.
        const Json unknown = call({{"OPT", ask.operation}, {"body", ""}, {ask.key, "ts-0000"}}).json;
        EXPECT_EQ(unknown["error"], ServiceReply::kRefused) << ask.operation;
        EXPECT_FALSE(unknown["msg"].get<std::string>().empty()) << ask.operation;
    }
}

TEST_F(CreditorRightDetailsData, TheDetailsPagesShowTheDemoTerms) {
    auto transferor = kit::make<mw::CreditorRightTransferDetailsViewController>();
    // The identifier is set before the page is pushed, because the page needs it for its request.
    transferor->sign = "ts-8101";
    show(transferor, transferor->transferTitle);
    // The labels are compared as one list, so a failure prints them all side by side. The price
    // shows how the two sides differ: the transferor's label has a leading blank, two decimals and
    // the unit, while the assignee's further down is the bare "6500".
    EXPECT_EQ(
        (Texts{transferor->transferTitle->text(), transferor->receiveCorpus->text(),
               transferor->transferBP->text(), transferor->transferDeadline->text(),
               transferor->transferReason->text()}),
        (Texts{"个人消费周转借款债权转让", "7500.00", " 7200.00 元", "2025-03-31 23:59:59", "资金周转"}));

    auto assignee = kit::make<mw::CreditorRightAssigneeDetailsViewController>();
    assignee->signId = "as-8202";
    show(assignee, assignee->transferTitle);
    EXPECT_EQ((Texts{assignee->transferName->text(), assignee->transferTitle->text(),
                     assignee->receiveCorpus->text(), assignee->transferBP->text(),
                     assignee->transferDeadline->text(), assignee->transferReason->text()}),
              (Texts{"gao_feng", "供应链应收账款融资债权转让", "6666.67", "6500", "2025-03-25 12:00:00",
                     "急需用钱"}));
}

// The loan pages, with the demo set's nulls: each side's empty case.
TEST_F(CreditorRightDetailsData, TheLoanPagesShowTheDemoLoansAndTheirNulls) {
    // rows() gives a table whose entries point to label members, and the lambda applies each entry
    // to the page it is given. It takes the base class, so it serves both sides, and the expected
    // texts below must follow the order of that table.
    auto texts = [](const mw::LoanStandardDetailsViewController& page) {
        Texts out;
        for (const auto& row : mw::LoanStandardDetailsViewController::rows())
            out.push_back((page.*row.label)->text());
        return out;
    };
    auto transferor = kit::make<mw::TransferloanStandardDetailsViewController>();
    transferor->sign = "ts-8105";
    show(transferor, transferor->borrowid);
    // The empty text is the tenth on this side, while the assignee's page has its empty ones in
    // fifth and sixth place. An empty label is therefore an expected result here and not a sign
    // that the page has not loaded.
    EXPECT_EQ(texts(*transferor), (Texts{"2008", "zhao_lei", "实地认证标", "农业种植春耕借款", "6000.00",
                                         "11.5%", "6460.00", "1615.00", "0", "", "4500.00"}));

    auto assignee = kit::make<mw::AssigneeLoanStandardDetailsViewController>();
    assignee->signId = "as-8202";
    show(assignee, assignee->borrowid);
    EXPECT_EQ(texts(*assignee), (Texts{"2006", "gao_feng", "机构担保标", "供应链应收账款融资", "", "",
                                       "10900", "3633.33", "7266.67", "2025-08-31 00:00:00", "6666.67"}));
}

}  // namespace
}  // namespace creditor_right_details_data_test
}  // namespace standin
