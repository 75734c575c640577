/*
 * Runs the bank chooser against a scripted transport: the list request, the rows made from
 * replies, the icon picked for a name, the banners of failures and the ways back to the card form.
 * show() puts the form at the root and pushes the chooser over it, and respondLast() answers the
 * newest request and lays out the table before rows are read. A chosen row reaches the outside as
 * a notification that carries its position as text. The application, its delegate and the network
 * flag are shared by the whole process, so the fixture sets them on entry and resets them on exit.
 */
#include "funds/bank_name_view_controller.h"

#include <gtest/gtest.h>

#include <any>
#include <map>
#include <string>
#include <vector>

#include "app/app_delegate.h"
#include "funds/add_bank_v_card_view_controller.h"
#include "kit/foundation/bundle.h"
#include "kit/foundation/notification_center.h"
#include "kit/net/reachability.h"
#include "kit/testing/driver.h"
#include "kit/testing/environment.h"
#include "kit/testing/scripted_transport.h"
#include "kit/ui/application.h"
#include "kit/ui/image_view.h"
#include "kit/ui/label.h"
#include "kit/ui/navigation_bar.h"
#include "kit/ui/navigation_item.h"
#include "kit/ui/table_view_cell.h"
#include "kit/ui/window.h"
#include "screen/base_navigation_vc.h"

namespace mw {
namespace bank_name_view_controller_test {
namespace {

using Params = std::map<std::string, std::string>;

constexpr const char* kBanks =
    R"({"error": "-1", "msg": "短信验证码已发送",
        "bankCodeNames": ["中国工商银行", "中国银行", "中国建设银行", "中信银行", "中国民生银行"]})";

// Calls the static lookup directly, with no screen. A name that holds no key, the empty one
// included, expects the default icon. Because the first key of the list wins, reordering the keys
// can change the icon of a name that holds two of them.
TEST(BankIcon, TheFirstKeyFoundInTheNameGivesTheIcon) {
    const std::map<std::string, std::string> cases{
        {"中国工商银行", "ICBC"},  // "中国银行" does not occur in it
        {"中国银行", "BOC"},
        {"中国银行股份有限公司", "BOC"},
        {"中国建设银行", "CCB"},
        {"中国农业银行", "ABC"},
        {"农业发展银行", "bankDefaultIcon"},  // the key is "农业银行"
        {"交通银行", "COMM"},
        {"招商银行", "CMB"},
        {"中国光大银行", "CEB"},
        {"平安银行", "SPABANK"},
        {"兴业银行", "CIB"},
        {"浦发银行", "SPDB"},
        {"中信银行", "CITIC"},
        {"中信工商", "ICBC"},  // the list's order, not the name's
        {"中国民生银行", "bankDefaultIcon"},
        {"", "bankDefaultIcon"},
    };
    for (const auto& [name, icon] : cases) {
        EXPECT_EQ(bankNameViewController::iconNameForBank(name), "BankcardIcon.bundle/" + icon) << name;
    }
}

class BankChooserTest : public kit::testing::TestCase {
  protected:
    // The reset comes first, so application state from an earlier test is gone before the new
    // delegate goes in. The user id set here is the one the list request must carry as "id".
    BankChooserTest() {
        kit::Application::shared().reset();
        kit::Bundle::main().overrideSetting("serverBaseAddress", "http://server.test");
        kit::Reachability::setNetworkAvailable(true);
        auto delegate = kit::make<AppDelegate>();
        delegate->userInfo = kit::make<UserInfo>();
        delegate->userInfo->userId = "10086";
        kit::Application::shared().setDelegate(delegate);
    }
    // Unanswered requests are dropped while the fixture's members still exist. The network flag is
    // put back for the tests that follow, whatever point this one ended at.
    ~BankChooserTest() override {
        transport->abandonPending();
        kit::Reachability::setNetworkAvailable(true);
        kit::Application::shared().reset();
    }

    // The chooser pushed over the card form, as the older form's bank row pushes it.
    void show() {
        form = kit::make<AddBankVCardViewController>();
        navigation = kit::make<BaseNavigationVC>(form);
        window = kit::make<kit::Window>();
        window->setRootViewController(navigation);
        window->makeKeyAndVisible();
        drain();
        // The form has settled by now. The first test still counts a single request after show(),
        // so the form sends none on appearing, and a request added there would upset that count.
        chooser = kit::make<bankNameViewController>();
        navigation->pushViewController(chooser, false);
        drain();
    }
    // Leaves out "_t" and "_s" so that the remaining parameters can be compared as a whole map: an
    // extra or missing parameter fails the test, not only a wrong value.
    Params lastSent() const {
        Params params;
        for (const auto& [key, value] : transport->last().query) {
            if (key != "_t" && key != "_s") params[key] = value;
        }
        return params;
    }
    // The reply is handled during drain(), and only then does the layout build the cells that
    // cell() reads. Refusals come with status 200 too; it is the "error" field in the body that
    // tells them apart.
    void respondLast(const std::string& body) {
        transport->respondLast(200, "text/plain", body);
        drain();
        chooser->bankTableView->layoutIfNeeded();
    }
    int rows() const { return chooser->bankTableView->numberOfRowsInSection(0); }
    std::shared_ptr<kit::TableViewCell> cell(int row) const {
        return chooser->bankTableView->cellForRowAtIndexPath({0, row});
    }
    // A hidden banner reads as the empty string, so expecting "" accepts both no banner and a
    // banner without text.
    std::string bannerText() const { return driver.banner().visible ? driver.banner().text : ""; }

    kit::testing::ScopedScriptedTransport transport;
    kit::testing::Driver driver;
    std::shared_ptr<AddBankVCardViewController> form;
    std::shared_ptr<BaseNavigationVC> navigation;
    std::shared_ptr<kit::Window> window;
    std::shared_ptr<bankNameViewController> chooser;
};

TEST_F(BankChooserTest, ComingIntoViewAsksForTheBanksAndShowsEachWithItsIcon) {
    show();
    EXPECT_EQ(chooser->title(), "选择银行");
    EXPECT_EQ(navigation->navigationBar()->barTintColor, kit::Color::rgb(58, 164, 249));
    ASSERT_EQ(transport->count(), 1u);
    EXPECT_EQ(lastSent(), (Params{{"OPT", "167"}, {"body", ""}, {"id", "10086"}}));
    EXPECT_EQ(rows(), 0);

    respondLast(kBanks);
    ASSERT_EQ(rows(), 5);
    const std::vector<std::pair<std::string, std::string>> shown{{"中国工商银行", "ICBC"},
                                                                 {"中国银行", "BOC"},
                                                                 {"中国建设银行", "CCB"},
                                                                 {"中信银行", "CITIC"},
                                                                 {"中国民生银行", "bankDefaultIcon"}};
    for (int row = 0; row < 5; ++row) {
        auto bank = cell(row);
        ASSERT_NE(bank, nullptr) << row;
        EXPECT_EQ(bank->textLabel()->text(), shown[row].first);
        EXPECT_EQ(bank->textLabel()->font(), kit::Font::boldSystemFont(15));
        ASSERT_NE(bank->imageView()->image, nullptr) << row;
        EXPECT_EQ(bank->imageView()->image->name(), "BankcardIcon.bundle/" + shown[row].second);
        EXPECT_EQ(bank->accessoryType, kit::TableViewCellAccessoryType::DisclosureIndicator);
        EXPECT_EQ(bank->frame().height(), 80);
    }
    EXPECT_EQ(bannerText(), "");  // the code's message is not the chooser's
}

TEST_F(BankChooserTest, ChoosingTheThirdBankPostsItsPositionAndReturns) {
    show();
    respondLast(kBanks);
    // Clearing the log after the screen has come up leaves the tap as the only source of the one
    // entry expected below.
    kit::NotificationCenter::defaultCenter().clearLog();
    ASSERT_TRUE(driver.tapRow(chooser->bankTableView, 2));
    const auto& posted = kit::NotificationCenter::defaultCenter().posted();
    ASSERT_EQ(posted.size(), 1u);
    EXPECT_EQ(posted[0].name, "selectBank");
    // The pointer form of any_cast gives null for another type, so a payload that is no
    // std::string stops the test here instead of throwing on the next line. Positions count from
    // zero: the third bank posts "2".
    ASSERT_NE(std::any_cast<std::string>(&posted[0].object), nullptr);
    EXPECT_EQ(std::any_cast<std::string>(posted[0].object), "2");
    EXPECT_FALSE(chooser->bankTableView->indexPathForSelectedRow().has_value());
    advance(kit::ViewController::transitionDuration);
    EXPECT_EQ(navigation->topViewController(), form);
}

TEST_F(BankChooserTest, RepliesThatHoldNoListShowAnEmptyTable) {
    struct Case {
        const char* name;
        const char* reply;
        std::vector<std::string> rows;
    };
    // An entry that is no text still takes a row: 102 reads "102", null reads "<null>", and an
    // array or object reads "(null)". Dropping such entries would shift the rows after them, and
    // the position posted for a choice would no longer match the server's list.
    const std::vector<Case> cases{
        {"empty", R"({"error": "-1", "bankCodeNames": []})", {}},
        {"missing", R"({"error": "-1"})", {}},
        {"null", R"({"error": "-1", "bankCodeNames": null})", {}},
        {"an object", R"({"error": "-1", "bankCodeNames": {"0": "中国银行"}})", {}},
        {"a text", R"({"error": "-1", "bankCodeNames": "中国银行"})", {}},
        {"a number among them",
         R"({"error": -1, "bankCodeNames": ["中信银行", 102, null]})",
         {"中信银行", "102", "<null>"}},
        {"structures among them",
         R"({"error": -1, "bankCodeNames": [["中国银行"], "中信银行", {"name": "中国银行"}, [[[[]]]]]})",
         {"(null)", "中信银行", "(null)", "(null)"}},
    };
    show();
    for (const auto& c : cases) {
        // Each case starts from five rows, so an empty table proves that the old list was replaced
        // and not merely that none was ever filled in.
        respondLast(kBanks);
        ASSERT_EQ(rows(), 5) << c.name;
        // Coming back into view asks again.
        chooser->viewWillAppear(false);
        respondLast(c.reply);
        ASSERT_EQ(rows(), static_cast<int>(c.rows.size())) << c.name;
        for (int row = 0; row < rows(); ++row) {
            EXPECT_EQ(cell(row)->textLabel()->text(), c.rows[row]) << c.name;
            EXPECT_EQ(cell(row)->imageView()->image->name(),
                      bankNameViewController::iconNameForBank(c.rows[row]));
        }
        // Leaves a new request pending for the next round, whose first step answers it. After the
        // last case it stays unanswered, and the fixture's destructor drops it.
        chooser->viewWillAppear(false);
    }
}

TEST_F(BankChooserTest, RefusalsAndFailuresShowTheirBannersAndNoUserAsksNothing) {
    show();
    respondLast(R"({"error": "-2", "msg": "系统繁忙"})");
    EXPECT_EQ(driver.banner().kind, kit::BannerKind::Error);
    EXPECT_EQ(bannerText(), "系统繁忙");
    EXPECT_EQ(rows(), 0);

    // A message that is no text shows as none, never as its structure.
    for (const char* message : {R"([[[[["系统繁忙"]]]]])", R"({"text": "系统繁忙"})", "true", "null"}) {
        // Time moves on so that the previous banner has gone; otherwise its text could be read as
        // the result of this reply.
        advance(10);
        chooser->viewWillAppear(false);
        // The message is pasted in as raw JSON, so true and null arrive as JSON literals, not as
        // quoted texts.
        respondLast(std::string(R"({"error": "-2", "msg": )") + message + "}");
        EXPECT_EQ(bannerText(), "") << message;
    }
    advance(10);
    chooser->viewWillAppear(false);
    respondLast(R"({"error": "-2"})");
    EXPECT_EQ(bannerText(), "");

    advance(10);
    chooser->viewWillAppear(false);
    transport->failLast(kit::Error::timedOut());
    drain();
    EXPECT_EQ(bannerText(), "网络异常");

    advance(10);
    chooser->viewWillAppear(false);
    // A cancelled request stays silent, while the timed-out one above shows the network banner.
    transport->failLast(kit::Error::cancelled());
    drain();
    EXPECT_EQ(bannerText(), "");

    kit::Reachability::setNetworkAvailable(false);
    // The count is taken once and serves both checks below: neither the missing network nor the
    // missing user may let a request reach the transport.
    const std::size_t sent = transport->count();
    chooser->viewWillAppear(false);
    EXPECT_EQ(transport->count(), sent);
    EXPECT_EQ(bannerText(), "无可用网络");

    kit::Reachability::setNetworkAvailable(true);
    // This delegate is given no user, which is what the chooser meets after a logout. It answers
    // with the login alert instead of a request.
    kit::Application::shared().setDelegate(kit::make<AppDelegate>());
    chooser->viewWillAppear(false);
    EXPECT_EQ(transport->count(), sent);
    ASSERT_EQ(driver.alerts().size(), 1u);
    EXPECT_EQ(driver.topAlert()->title, "登录提示");
}

TEST_F(BankChooserTest, BackReturnsToTheForm) {
    show();
    auto back = chooser->navigationItem()->leftBarButtonItem();
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->image->name(), "nav_back");
    EXPECT_EQ(back->tintColor, kit::Color::whiteColor());
    const auto& items = navigation->navigationBar()->leftItemViews();
    ASSERT_EQ(items.size(), 1u);
    ASSERT_TRUE(driver.tap(items[0]));
    advance(kit::ViewController::transitionDuration);
    EXPECT_EQ(navigation->topViewController(), form);
}

}  // namespace
}  // namespace bank_name_view_controller_test
}  // namespace mw
