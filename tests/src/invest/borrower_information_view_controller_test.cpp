/*
 * Checks the borrower page: the table of facts, the name mask and education names, the tender and
 * share operations, and the handling of a facts reply. The fixture pushes a page filled with given
 * facts, and the tests read its rows back as pairs of title and value. Formatting rules are
 * checked on static functions, without opening a page. The session comes from the application's
 * delegate, so tests start logged out and call logIn before an operation that needs a user.
 * Replies and share results are scripted, and each is drained before the banner or the data is
 * read.
 */
#include "invest/borrower_information_view_controller.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/app_delegate.h"
#include "funds/authorise_name_cell.h"
#include "invest/tender_once_view_controller.h"
#include "kit/foundation/bundle.h"
#include "kit/testing/driver.h"
#include "kit/ui/alert_view.h"
#include "kit/ui/application.h"
#include "kit/ui/navigation_bar.h"
#include "kit/ui/window.h"
#include "kit/widgets/banner.h"
#include "kit/widgets/share_kit.h"
#include "kit/widgets/share_sheet.h"
#include "net/server_settings.h"
#include "screen/base_navigation_vc.h"
#include "src/net/net_fixture.h"
#include "src/test_roles.h"
#include "user/user_info.h"

namespace mw {
namespace borrower_information_view_controller_test {
namespace {

using Json = kit::Json;
using Names = std::vector<std::string>;
using Page = BorrowerInformationViewController;

// The order is the order of the table's rows. The first entry is masked when shown, and "6" in the
// second-last place is an education code, not a text.
const Names kFacts{"王芳", "女", "29", "江苏省", "南京市", "6", "未婚"};

class BorrowerInformationTest : public testing::NetTestCase {
  protected:
    // The application's session, navigator and screen factory, as its delegate installs them.
    const testing::ApplicationRoles applicationRoles;
    // The application and the share kit are shared objects, so they are reset before the window is
    // set up and again in the destructor. No delegate is set here, which is what makes a test
    // start logged out.
    BorrowerInformationTest() {
        kit::Application::shared().reset();
        kit::ShareKit::shared().reset();
        window->setRootViewController(navigation);
        window->makeKeyAndVisible();
    }
    ~BorrowerInformationTest() override {
        kit::Banner::shared()->dismiss();
        kit::ShareKit::shared().reset();
        kit::Application::shared().reset();
    }

    // Fills the page before pushing it, since the push brings its view up. The layout pass makes
    // the cells available to rows(). Each call replaces page, so a test that opens a second one
    // loses the fixture's hold on the first.
    std::shared_ptr<Page> open(Names facts) {
        page = kit::make<Page>();
        page->borrowerID = "u-sign-77";
        page->borrowId = "2001";
        page->paceNum = 45.5;
        page->borowerInfoArr = std::move(facts);
        navigation->pushViewController(page, false);
        drain();
        page->borrowerTableV->layoutIfNeeded();
        return page;
    }
    // Title and value of every row.
    std::vector<std::pair<std::string, std::string>> rows() {
        std::vector<std::pair<std::string, std::string>> out;
        auto& table = *page->borrowerTableV;
        for (int row = 0; row < table.numberOfRowsInSection(0); ++row) {
            auto cell = std::dynamic_pointer_cast<AuthoriseNameCell>(table.cellForRowAtIndexPath({0, row}));
            // A missing cell becomes a visible "(none)" pair, so a comparison fails with a
            // readable difference instead of a null dereference.
            if (!cell) {
                out.emplace_back("(none)", "(none)");
                continue;
            }
            out.emplace_back(cell->titleL->text(), cell->infoL->text());
        }
        return out;
    }
    // Installs a delegate that has a user. Until this is called, the tender and share operations
    // end in an alert.
    void logIn() {
        auto app = kit::make<AppDelegate>();
        app->userInfo = kit::make<UserInfo>();
        app->userInfo->userId = "1024";
        kit::Application::shared().setDelegate(app);
    }

    std::shared_ptr<kit::Window> window = kit::make<kit::Window>();
    // navigation is built from opener, so opener has to be declared first.
    std::shared_ptr<kit::ViewController> opener = kit::make<kit::ViewController>();
    std::shared_ptr<BaseNavigationVC> navigation = kit::make<BaseNavigationVC>(opener);
    std::shared_ptr<Page> page;
    kit::testing::Driver driver;
};

TEST_F(BorrowerInformationTest, ShowsTheSevenFactsAtOnceAndSendsNothing) {
    open(kFacts);
    EXPECT_EQ(transport->count(), 0u);
    EXPECT_EQ(navigation->navigationBar()->displayedTitle(), "借款人信息");
    using Row = std::pair<std::string, std::string>;
    // Two rows differ from the facts passed in: the name is masked and code "6" is shown as its
    // name. The other five appear unchanged.
    EXPECT_EQ(rows(), (std::vector<Row>{{"姓名", "王*"},
                                        {"性别", "女"},
                                        {"年龄", "29"},
                                        {"户口所在省份", "江苏省"},
                                        {"户口所在城市", "南京市"},
                                        {"最高学历", "硕士"},
                                        {"婚姻情况", "未婚"}}));
    auto cell =
        std::dynamic_pointer_cast<AuthoriseNameCell>(page->borrowerTableV->cellForRowAtIndexPath({0, 0}));
    ASSERT_NE(cell, nullptr);
    EXPECT_EQ(cell->titleL->frame(), kit::Rect(15, 0, 100, 44));
    // The value label starts at 130 and is 230 wide, so it ends at 360. On a width of 375 that
    // leaves 15 at the right, the same as the inset of the title.
    EXPECT_EQ(cell->infoL->frame(), kit::Rect(130, 0, 375 - 145, 44));
    EXPECT_EQ(cell->infoL->textColor, kit::Color::rgb(145, 145, 145));
    EXPECT_EQ(cell->selectionStyle, kit::TableViewCellSelectionStyle::None);
    // The borrower's facts request is prepared, not sent.
    EXPECT_EQ(page->borrowerFactsParameters,
              (kit::Parameters{{"OPT", "3"}, {"body", ""}, {"id", "u-sign-77"}}));

    // Leaving cancels the idle client quietly.
    navigation->popViewController(false);
    drain();
    // Checked after the drain, so an error raised by the cancelled client would have had its
    // chance to appear.
    EXPECT_FALSE(driver.banner().visible);
}

TEST_F(BorrowerInformationTest, TheNameIsMaskedAfterItsFirstCharacter) {
    struct Case {
        std::string name;
        std::string shown;
    };
    // The mask puts one star for each character after the first, counting characters and not
    // bytes: three characters give one and two stars. A single character has nothing to hide and
    // is shown whole, and an empty name stays empty.
    for (const Case& c :
         {Case{"欧阳明", "欧**"}, Case{"王芳", "王*"}, Case{"李", "李"}, Case{"", ""}, Case{"Ann", "A**"}}) {
        EXPECT_EQ(Page::rowValue({c.name, "女", "29", "江苏省", "南京市", "5", "未婚"}, 0), c.shown)
            << c.name;
    }
}

TEST_F(BorrowerInformationTest, TheEducationCodeShowsItsName) {
    // Only the codes "1" to "7" have names. Anything else reads as not set, including an empty
    // code and a text that is already an education name.
    const std::pair<const char*, const char*> cases[] = {
        {"1", "小学"}, {"2", "初中"},   {"3", "高中"},   {"4", "大专"},    {"5", "本科"},      {"6", "硕士"},
        {"7", "博士"}, {"0", "未设置"}, {"8", "未设置"}, {"-1", "未设置"}, {"本科", "未设置"}, {"", "未设置"},
    };
    for (const auto& [code, name] : cases) {
        // With seven values the education row is 7 - 2 = 5.
        EXPECT_EQ(Page::educationName(code), name) << code;
        // The second-last row is the education, whatever the count.
        EXPECT_EQ(Page::rowValue({"王芳", "女", "29", "江苏省", "南京市", code, "未婚"}, 5), name) << code;
    }
    // Only the education row is looked up: the others show as given.
    EXPECT_EQ(Page::rowValue({"王芳", "5", "5"}, 1), "本科");
    // With three values row 1 is the second-last and is translated, while the same "5" in row 2
    // comes last and stays a plain value.
    EXPECT_EQ(Page::rowValue({"王芳", "5", "5"}, 2), "5");
    // A single value is the name, never an education.
    EXPECT_EQ(Page::rowValue({"王"}, 0), "王");
}

// A reused row never keeps another row's value: an empty name shows empty.
TEST_F(BorrowerInformationTest, EveryRowSetsItsValue) {
    open(kFacts);
    // Row 0 has already shown a masked name. A row that skipped empty values would still show it
    // after the reload.
    page->borowerInfoArr = {"", "女", "29", "江苏省", "南京市", "6", "未婚"};
    page->borrowerTableV->reloadData();
    page->borrowerTableV->layoutIfNeeded();
    EXPECT_EQ(rows().front(), (std::pair<std::string, std::string>{"姓名", ""}));
    // open() pushes onto the same stack, so the first page is removed before the second is opened.
    navigation->popViewController(false);
    drain();

    // Opened without facts: no rows.
    open({});
    // The titles alone do not make rows: without facts the table is empty rather than seven titles
    // with blank values.
    EXPECT_EQ(page->borrowerTableV->numberOfRowsInSection(0), 0);
}

TEST_F(BorrowerInformationTest, TheTenderOperationOpensTheTenderScreenForAUser) {
    open(kFacts);
    // No control of the page sends tenderBtnClick, so it is called directly.
    page->tenderBtnClick();
    drain();
    // Logged out, the page stays on top and one alert appears. It is closed before logging in, so
    // it does not stand over the next step.
    EXPECT_EQ(navigation->topViewController(), page);
    ASSERT_EQ(kit::AlertView::visibleAlerts().size(), 1u);
    ASSERT_TRUE(driver.tapAlertButton(0));
    drain();

    logIn();
    page->tenderBtnClick();
    drain();
    auto tender = std::dynamic_pointer_cast<TenderOnceViewController>(navigation->topViewController());
    ASSERT_NE(tender, nullptr);
    // The tender screen gets the id of the loan, not the borrower's id, which open() sets to a
    // different value.
    EXPECT_EQ(tender->borrowId, "2001");
}

TEST_F(BorrowerInformationTest, ShareClickSharesTheBidAndShowsOnlyAFailure) {
    // This local has the same name as the namespace. Lookup before :: skips variables, so
    // kit::AlertView and the like still resolve to the namespace below.
    auto& kit = kit::ShareKit::shared();
    // The services are registered before any sheet opens, because the sheet offers those the kit
    // knows. Two of them are tapped further down.
    kit.registerApp("key");
    kit.connectQQ("2096587415");
    kit.connectMail();
    open(kFacts);

    // Logged out: the re-login prompt, no sheet. No control of the page
    // sends ShareClick, so it is called directly.
    page->ShareClick();
    drain();
    // The session is checked before anything is built, so a logged-out user leaves no sheet
    // behind.
    EXPECT_EQ(kit.lastSheet(), nullptr);
    ASSERT_EQ(kit::AlertView::visibleAlerts().size(), 1u);
    ASSERT_TRUE(driver.tapAlertButton(0));
    drain();

    logIn();
    page->ShareClick();
    drain();
    auto sheet = kit.lastSheet();
    ASSERT_NE(sheet, nullptr);
    EXPECT_TRUE(sheet->isShowing());
    EXPECT_TRUE(sheet->statusBarTips());
    // Every registered service.
    EXPECT_EQ(sheet->services(), kit.registeredServices());
    const auto& content = sheet->content();
    EXPECT_EQ(content.text, "Halvex 7.1.2 我要投资 借款详情");
    EXPECT_EQ(content.defaultText, "默认分享内容，没内容时显示");
    EXPECT_EQ(content.title, "借款详情");
    // The operator's site, a setting.
    EXPECT_EQ(content.url, "https://www.marrowell.com");
    // Compared with the setting as well as the literal, so the address has to match what the
    // bundle holds.
    EXPECT_EQ(content.url, kit::Bundle::main().setting("operatorSiteAddress"));
    EXPECT_EQ(content.description, "这是一条测试信息");
    EXPECT_EQ(content.mediaType, kit::ShareMediaType::News);
    ASSERT_TRUE(content.image);
    // The picture is a local image already in memory, so the sheet has nothing to download.
    EXPECT_FALSE(content.image->isRemote());
    ASSERT_NE(content.image->image, nullptr);
    EXPECT_EQ(content.image->describe(), "logo");

    // A failure shows its description.
    kit.scriptFailure(20003, "授权失败");
    ASSERT_TRUE(driver.tapButton("QQ"));
    drain();
    auto banner = driver.banner();
    EXPECT_TRUE(banner.visible);
    EXPECT_EQ(banner.kind, kit::BannerKind::Error);
    EXPECT_EQ(banner.text, "授权失败");
    // The failure banner is cleared here. Otherwise the loop below would find it still visible and
    // fail.
    kit::Banner::shared()->dismiss();

    // Success and cancel show nothing.
    for (const bool success : {true, false}) {
        // Each pass opens a sheet of its own. Cancelling needs no scripted result, because no
        // service is chosen.
        page->ShareClick();
        drain();
        if (success) {
            kit.scriptSuccess();
            ASSERT_TRUE(driver.tapButton("邮件"));
        } else {
            ASSERT_TRUE(driver.tapButton(kit::ShareSheet::kCancelTitle));
        }
        drain();
        EXPECT_FALSE(driver.banner().visible) << success;
    }
}

// The borrower's facts are never asked for by the page; their reply, should
// one come, fills the sex and age texts and reloads; a refusal shows "msg".
TEST_F(BorrowerInformationTest, TheBorrowerFactsReplyIsReadWhenItComes) {
    // Unlike the other tests here, this one sends requests, so the server time has to be served
    // first.
    serveTime(R"({"time":"2024-07-01 15:00:00"})");
    open(kFacts);
    // The test sends the request itself, through the page's own client and with the page's tag, so
    // the reply reaches the page's handler. A copy of the parameters is passed, which keeps the
    // prepared ones for the second request below.
    page->requestClient->requestGet(kServicePath, kit::Parameters(page->borrowerFactsParameters),
                                    Page::kBorrowerFacts);
    drain();
    ASSERT_EQ(transport->count(), 1u);
    transport->respondLast(200, "text/plain",
                           Json{{"error", "-1"},
                                {"realName", "王芳"},
                                {"sex", "女"},
                                {"age", 29},
                                {"idNo", "320102199501011234"},
                                {"registedPlacePro", 10},
                                {"registedPlaceCity", "101"},
                                {"higtestEdu", "6"},
                                {"maritalStatus", nullptr},
                                {"provinceList", {{{"id", 10}, {"name", "江苏省"}}}},
                                {"cityList", {{{"id", 101}, {"name", "南京市"}}}},
                                {"educationsList", {{{"id", "6"}, {"name", "硕士"}}}},
                                {"maritalsList", {{{"id", 1}, {"name", "未婚"}}}}}
                               .dump());
    drain();
    // Of all the fields in the reply only the sex and the age are stored, and the age may be a
    // number.
    EXPECT_EQ(page->dataArr, (Names{"性别: 女", "年龄: 29"}));
    // Nothing of it is shown.
    EXPECT_EQ(rows().front().second, "王*");

    // Passed straight to the static function, without a request. The province is the number 10
    // here and the string "10" in its list, so ids have to match across types. A list that is null
    // leaves its text empty.
    const Json reply = {{"error", -1},
                        {"realName", "王芳"},
                        {"age", "29"},
                        {"registedPlacePro", 10},
                        {"provinceList", {{{"id", "10"}, {"name", "江苏省"}}}},
                        {"housrseStatus", 2},
                        {"housesList", nullptr}};
    // The ten texts have fixed places, and a place without a text holds an empty string, so the
    // province stays at index 4. The mask differs from the table's: a name of two characters gets
    // three stars here and one star there.
    EXPECT_EQ(Page::borrowerFactTexts(kit::Value(reply)),
              (Names{"真实姓名: 王***", "", "", "", "户口所在省份: 江苏省", "", "", "", "", ""}));

    page->requestClient->requestGet(kServicePath, kit::Parameters(page->borrowerFactsParameters),
                                    Page::kBorrowerFacts);
    drain();
    ASSERT_EQ(transport->count(), 2u);
    transport->respondLast(200, "text/plain", R"({"error":"2","msg":"用户不存在"})");
    drain();
    EXPECT_TRUE(driver.banner().visible);
    EXPECT_EQ(driver.banner().text, "用户不存在");
    // A refusal leaves the two texts of the earlier reply as they were.
    EXPECT_EQ(page->dataArr.size(), 2u);
}

}  // namespace
}  // namespace borrower_information_view_controller_test
}  // namespace mw
