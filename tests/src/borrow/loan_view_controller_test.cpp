/*
 * Runs the loan product list screen against a scripted server and checks what it sends, shows and
 * stores. A test opens the screen inside its navigation and side-menu containers, answers the
 * newest request by hand, then reads the cards, the banner and the cache file. The cache ties the
 * tests together: a good reply is written to a file, and a later opening without network, or a
 * failed refresh, may read it back. Network state, application and cache directory outlive a
 * single screen, so tests set or clear what they depend on before opening one. The last two tests
 * build the conditions panel and the card directly, without the list.
 */
#include "borrow/loan_view_controller.h"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <numbers>
#include <string>
#include <vector>

#include "app/app_delegate.h"
#include "borrow/application_requirements_view_controller.h"
#include "borrow/credit_borrowing_scale_view_controller.h"
#include "borrow/loan_type_table_view_cell.h"
#include "common/cache_util.h"
#include "common/sandbox_file.h"
#include "kit/foundation/archive.h"
#include "kit/foundation/bundle.h"
#include "kit/net/reachability.h"
#include "kit/testing/driver.h"
#include "kit/testing/environment.h"
#include "kit/testing/scripted_transport.h"
#include "kit/ui/application.h"
#include "kit/ui/navigation_item.h"
#include "kit/ui/window.h"
#include "kit/widgets/image_loader.h"
#include "kit/widgets/refresh_header.h"
#include "kit/widgets/side_menu_controller.h"
#include "screen/base_navigation_vc.h"

namespace mw {
namespace loan_view_controller_test {
namespace {

constexpr const char* kBase = "http://server.test";

// Two products as the server sends them: one with its id and amounts as
// JSON numbers and its picture as a server path, one all text with a full
// picture address.
constexpr const char* kCredit = R"({"id": 1, "name": "信用借款", "fitCrowd": "工薪族",
    "minAmount": 3000, "maxAmount": "200000.00", "smallImageFilename": "/images/bid1.png",
    "applicantCondition": "年满22周岁，信用良好"})";
constexpr const char* kStudent = R"({"id": "6", "name": "学生借款", "fitCrowd": "在校大学生",
    "minAmount": "1000", "maxAmount": "10000", "smallImageFilename": "http://cdn.server.test/s.png",
    "applicantCondition": "全日制在校学生"})";

// `error` is spliced in as raw JSON, which is why the default carries its own quotes: it yields
// the text "-1", while passing plain -1 yields a number. `items` is the inside of the array, with
// products joined by commas, and may be empty.
std::string productsReply(const std::string& items, const std::string& error = R"("-1")") {
    return R"({"error": )" + error + R"(, "msg": "", "list": [)" + items + "]}";
}

// The name is the only part that varies, so tests tell lists apart by it alone. It goes in
// unescaped and must not hold a quote or a backslash.
std::string product(const std::string& name) {
    return R"({"id": "9", "name": ")" + name + R"(", "fitCrowd": "", "minAmount": "1", "maxAmount": "2",
        "smallImageFilename": "", "applicantCondition": ""})";
}

class LoanViewControllerTest : public kit::testing::TestCase {
  protected:
    // The network flag is static and some tests switch it off, so it is set here and again in the
    // destructor; otherwise one offline test would decide how the next one starts.
    LoanViewControllerTest() {
        kit::Application::shared().reset();
        kit::Application::shared().setDelegate(kit::make<AppDelegate>());
        kit::Bundle::main().overrideSetting("serverBaseAddress", kBase);
        kit::Reachability::setNetworkAvailable(true);
    }
    ~LoanViewControllerTest() override {
        transport->abandonPending();
        kit::Reachability::setNetworkAvailable(true);
        kit::Application::shared().reset();
    }

    // The list as the root of a navigation container inside the side-menu
    // container, in the key window; its first request has gone out (or, offline, not).
    void show() {
        // A test may call this several times. Each call replaces the screen and its containers,
        // while the transport stays the same, so requests keep being numbered across openings.
        screen = kit::make<LoanViewController>();
        navigation = kit::make<BaseNavigationVC>(screen);
        container = kit::make<kit::SideMenuController>(navigation, kit::make<kit::ViewController>());
        window = kit::make<kit::Window>();
        window->setRootViewController(container);
        window->makeKeyAndVisible();
        drain();
    }

    // Answers the newest request, so one must have gone out: with a count of 0 the index would
    // wrap round. The drain afterwards lets the screen take the reply in before the test looks at
    // it.
    void respondLast(const std::string& body) {
        transport->respond(transport->count() - 1, 200, "text/plain", body);
        drain();
    }

    // Builds the name from the screen's own request parameters, so tests write and read the very
    // file the screen uses. The first test pins those parameters to OPT 18 and an empty body.
    static std::filesystem::path cacheFile() {
        return SandboxFile::GetCachePath() /
               CacheUtil::creatCacheFileName(LoanViewController::productListParameters());
    }

    // Each product is a section with a single row 0. The table is laid out before the cell is
    // asked for, and the cell before its frames are read. The result is null if the row has no
    // cell or one of another type.
    std::shared_ptr<LoanTypeTableViewCell> card(int section) {
        screen->tableView->layoutIfNeeded();
        auto cell = std::dynamic_pointer_cast<LoanTypeTableViewCell>(
            screen->tableView->cellForRowAtIndexPath({section, 0}));
        if (cell) cell->layoutIfNeeded();
        return cell;
    }

    // Goes by the number of sections, so an empty list gives an empty vector. A missing cell
    // becomes "(no card)", which fails the comparison readably instead of dereferencing null.
    std::vector<std::string> names() {
        std::vector<std::string> shown;
        for (int section = 0; section < screen->tableView->numberOfSections(); ++section) {
            auto shownCard = card(section);
            shown.push_back(shownCard ? shownCard->titleLabel->text() : "(no card)");
        }
        return shown;
    }

    // Members are destroyed in reverse order, so the fixture lets go of the window, containers and
    // screen before the driver and, last of all, the transport.
    kit::testing::ScopedScriptedTransport transport;
    kit::testing::Driver driver;
    std::shared_ptr<LoanViewController> screen;
    std::shared_ptr<BaseNavigationVC> navigation;
    std::shared_ptr<kit::SideMenuController> container;
    std::shared_ptr<kit::Window> window;
};

TEST_F(LoanViewControllerTest, AsksForTheProductsWithoutAUserAndShowsACardForEach) {
    show();
    ASSERT_EQ(transport->count(), 1u);
    const auto& sent = transport->request(0);
    EXPECT_EQ(sent.path, "/app/services");
    EXPECT_EQ(sent.parameter("OPT"), "18");
    EXPECT_EQ(sent.parameter("body"), "");
    EXPECT_EQ(screen->loanFileName, CacheUtil::creatCacheFileName({{"OPT", "18"}, {"body", ""}}));

    // "error" as a number counts as success too.
    respondLast(productsReply(std::string(kCredit) + "," + kStudent, "-1"));
    EXPECT_EQ(names(), (std::vector<std::string>{"信用借款", "学生借款"}));
    EXPECT_FALSE(driver.banner().visible);

    auto credit = card(0);
    // The server sent this id as the number 1; the product holds it as text, as it does for ids
    // sent as text.
    EXPECT_EQ(credit->object->ID, "1");
    EXPECT_EQ(credit->digestLabel->text(), "工薪族");
    EXPECT_EQ(kit::ImageLoader::record(*credit->showImageView)->url, std::string(kBase) + "/images/bid1.png");
    EXPECT_EQ(kit::ImageLoader::record(*credit->showImageView)->placeholder, "news_image_default");
    EXPECT_EQ(credit->showImageView->frame(), kit::Rect(13, 10, 70, 70));
    EXPECT_EQ(kit::ImageLoader::record(*card(1)->showImageView)->url, "http://cdn.server.test/s.png");
    for (int section = 0; section < 2; ++section)
        EXPECT_EQ(screen->tableView->rectForRowAtIndexPath({section, 0}).height(), 86);
    // The cache holds the whole reply as parsed, numeric "error" included, and not just the
    // products drawn from it.
    EXPECT_EQ(kit::readArchive(cacheFile()),
              kit::parseJson(productsReply(std::string(kCredit) + "," + kStudent, "-1")));

    // The menu button opens the side menu; there is no way back.
    ASSERT_TRUE(driver.tap(driver.findByImage("ic_account_normal")));
    advance(1);
    EXPECT_TRUE(container->isMenuVisible());
}

TEST_F(LoanViewControllerTest, ARowOpensTheProductsCreditLine) {
    show();
    respondLast(productsReply(std::string(kCredit) + "," + kStudent));
    // The driver takes the row before the section, the reverse of an index path: 0, 1 is row 0 of
    // section 1, the second product with id "6".
    ASSERT_TRUE(driver.tapRow(screen->tableView, 0, 1));
    advance(1);
    auto creditLine =
        std::dynamic_pointer_cast<CreditBorrowingScaleViewController>(navigation->topViewController());
    ASSERT_TRUE(creditLine);
    EXPECT_EQ(creditLine->productId, "6");
    EXPECT_EQ(creditLine->titleStr, "学生借款");
    EXPECT_TRUE(creditLine->hidesBottomBarWhenPushed);
    // The selection is cleared on opening, so the row is not still marked when the user comes
    // back.
    EXPECT_FALSE(screen->tableView->indexPathForSelectedRow());
}

TEST_F(LoanViewControllerTest, OfflineTheLastGoodListShowsAfterTheBanner) {
    // The file has to exist before show(), because the offline screen reads it while opening and
    // sends no request that could fill the list later.
    ASSERT_TRUE(kit::writeArchive(kit::parseJson(productsReply(product("昨日产品"))), cacheFile()));
    kit::Reachability::setNetworkAvailable(false);
    show();
    EXPECT_EQ(transport->count(), 0u);
    EXPECT_EQ(names(), (std::vector<std::string>{"昨日产品"}));
    EXPECT_EQ(driver.banner().text, "无可用网络");
}

// What the list shows after a first good reply when the next one goes wrong.
TEST_F(LoanViewControllerTest, FailuresKeepTheRowsAndOnlyATransportFailureFallsBackOnTheCache) {
    // `fail` ends the refresh request in one particular way. `rows` are the names expected
    // afterwards, and an empty `banner` means that none may be visible.
    struct Case {
        const char* name;
        std::function<void(kit::testing::ScriptedTransport&)> fail;
        std::vector<std::string> rows;
        std::string banner;
    };
    // A lost connection and an unparsable body both end in the stored list "存档产品". A refusal from
    // the server and a cancelled request leave "今日产品" in place; only the refusal shows a banner,
    // with the server's own message.
    const Case cases[] = {
        {"no connection",
         [](auto& t) { t.failLast(kit::Error::net(kit::Error::CannotConnectToHost, "refused")); },
         {"存档产品"},
         ""},
        {"not JSON", [](auto& t) { t.respondLast(200, "text/plain", "维护中"); }, {"存档产品"}, ""},
        {"refused",
         [](auto& t) { t.respondLast(200, "text/plain", R"({"error": "3", "msg": "系统繁忙"})"); },
         {"今日产品"},
         "系统繁忙"},
        {"cancelled", [](auto& t) { t.failLast(kit::Error::cancelled()); }, {"今日产品"}, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The file written by the previous case would otherwise still be there when this one opens
        // its screen.
        std::filesystem::remove(cacheFile());
        show();
        respondLast(productsReply(product("今日产品")));
        ASSERT_TRUE(driver.pullToRefresh(screen->tableView));
        // Another list stored since, so the screen shows it only if it reads the file.
        const kit::Json stored = kit::parseJson(productsReply(product("存档产品")));
        ASSERT_TRUE(kit::writeArchive(stored, cacheFile()));
        c.fail(*transport);
        drain();
        EXPECT_EQ(names(), c.rows);
        EXPECT_EQ(driver.banner().visible, !c.banner.empty());
        if (!c.banner.empty()) {
            EXPECT_EQ(driver.banner().text, c.banner);
        }
        // None of the four failures may write to the cache: the file still equals what was stored
        // during the refresh.
        EXPECT_EQ(kit::readArchive(cacheFile()), stored);
        EXPECT_FALSE(kit::RefreshHeader::of(*screen->tableView)->isRefreshing());
        // Gives a banner time to go, so the next case's visibility check does not see this one's.
        advance(10);
    }
}

// A good reply without products, and replies whose list is not a list of
// products: "无数据", the rows stay, and the reply (good, after all) is the cache.
TEST_F(LoanViewControllerTest, AGoodReplyWithoutProductsKeepsTheRowsAndBecomesTheCache) {
    // Covers an empty list, a missing one, null, text, a single object, and an array whose
    // elements are not objects.
    const char* bodies[] = {
        R"({"error": "-1", "msg": "", "list": []})",
        R"({"error": "-1", "msg": ""})",
        R"({"error": "-1", "msg": "", "list": null})",
        R"({"error": "-1", "msg": "", "list": "信用借款"})",
        R"({"error": "-1", "msg": "", "list": {"id": "1"}})",
        R"({"error": "-1", "msg": "", "list": ["信用借款", 3, null]})",
    };
    for (const char* body : bodies) {
        SCOPED_TRACE(body);
        show();
        respondLast(productsReply(product("今日产品")));
        ASSERT_TRUE(driver.pullToRefresh(screen->tableView));
        respondLast(body);
        // The rows come from the first reply, although the cache by now holds the second. What is
        // shown and what is stored differ on purpose here.
        EXPECT_EQ(names(), (std::vector<std::string>{"今日产品"}));
        EXPECT_EQ(driver.banner().text, "无数据");
        EXPECT_EQ(kit::readArchive(cacheFile()), kit::parseJson(body));
        advance(10);
    }

    // The next offline opening shows that empty reply.
    kit::Reachability::setNetworkAvailable(false);
    show();
    // The loop's last body is what the file holds. A new screen has no earlier rows to keep, so
    // the same reply that left one card standing above now gives no sections.
    EXPECT_EQ(screen->tableView->numberOfSections(), 0);
    EXPECT_EQ(driver.banner().text, "无数据");
}

TEST_F(LoanViewControllerTest, AFileThatIsNoArchiveIsNoCache) {
    // Cut-off JSON text, not an archive. It counts as no cache at all, so the banner speaks of the
    // network and not of "无数据", which a readable but empty reply would bring.
    std::ofstream(cacheFile()) << "{\"error\": \"-1\", \"list\": [";
    kit::Reachability::setNetworkAvailable(false);
    show();
    EXPECT_EQ(screen->tableView->numberOfSections(), 0);
    EXPECT_EQ(driver.banner().text, "无可用网络");
}

TEST_F(LoanViewControllerTest, TheArrowUnfoldsTheConditionsAndTheAmountsAsTheServerWroteThem) {
    show();
    respondLast(productsReply(std::string(kCredit) + "," + kStudent));
    auto arrow = card(0)->expanBtn;
    ASSERT_TRUE(driver.tap(arrow));
    advance(1);

    ASSERT_TRUE(screen->tableView->isFoldOpen());
    EXPECT_EQ(screen->tableView->foldIndexPath(), (kit::IndexPath{0, 0}));
    EXPECT_FALSE(screen->tableView->scrollEnabled);
    // Half a turn, so the arrow points the other way while the panel is open; folding brings back
    // the identity transform.
    EXPECT_DOUBLE_EQ(arrow->transform.rotation, std::numbers::pi);
    auto panel = screen->ApplicationRequirementsView;
    ASSERT_TRUE(panel);
    EXPECT_EQ(screen->tableView->foldContentView(), panel->view());
    EXPECT_EQ(panel->view()->frame().height(), 110);
    kit::testing::Driver inPanel(panel->view());
    EXPECT_TRUE(inPanel.findByText("申请条件:"));
    EXPECT_TRUE(inPanel.findByText("借款额度:"));
    EXPECT_EQ(panel->applyLabel->text(), "年满22周岁，信用良好");
    // Amounts are shown as received, without reformatting: the number 3000 stays "3000" and the
    // text "200000.00" keeps its decimals.
    EXPECT_EQ(panel->amountLabel->text(), "3000 -- 200000.00 元");

    // A touch on the list outside the panel folds it away.
    ASSERT_TRUE(driver.tapOutsideFold(screen->tableView));
    advance(1);
    EXPECT_FALSE(screen->tableView->isFoldOpen());
    EXPECT_TRUE(screen->tableView->scrollEnabled);
    EXPECT_EQ(arrow->transform, kit::Transform::identity());

    // The other card's arrow unfolds that product, in a new panel.
    ASSERT_TRUE(driver.tap(card(1)->expanBtn));
    advance(1);
    // `panel` still holds the first controller, so a new one cannot reuse its address and the
    // comparison really tells the two apart.
    EXPECT_NE(screen->ApplicationRequirementsView, panel);
    EXPECT_EQ(screen->ApplicationRequirementsView->amountLabel->text(), "1000 -- 10000 元");
    EXPECT_EQ(screen->tableView->foldIndexPath(), (kit::IndexPath{1, 0}));
}

TEST_F(LoanViewControllerTest, ALongConditionIsCutAtTheRoomThePanelHas) {
    auto panel = kit::make<ApplicationRequirementsViewController>();
    panel->applyStr = std::string(400, 'x');
    panel->minAmount = "1";
    panel->maxAmount = "2";
    // The texts are set before the view is asked for, and the label is read only after it. 400
    // characters need more room than there is, so the height stops at 60.
    panel->view();
    EXPECT_EQ(panel->applyLabel->frame().height(), 60);
    EXPECT_EQ(panel->applyLabel->frame().width(), 285);
}

TEST_F(LoanViewControllerTest, AReusedCardKeepsNothingOfItsProduct) {
    auto cell = kit::make<LoanTypeTableViewCell>(kit::TableViewCellStyle::Subtitle, "cate_cell");
    cell->setFrame(kit::Rect(0, 0, 320, 86));
    auto loan = LoanType::fromListItem(kit::Value(kit::parseJson(kCredit)));
    cell->fillCellWithObject(loan);
    cell->layoutIfNeeded();
    EXPECT_EQ(cell->titleLabel->text(), "信用借款");
    // The title starts at 93, which is the picture's left edge 13 plus its width 70 and a gap of
    // 10, and takes the rest of the 320: 227.
    EXPECT_EQ(cell->titleLabel->frame(), kit::Rect(93, 10, 227, 20));
    EXPECT_EQ(cell->digestLabel->frame(), kit::Rect(93, 32, 157, 30));

    cell->prepareForReuse();
    EXPECT_FALSE(cell->object);
    EXPECT_FALSE(cell->showImageView->image);
    EXPECT_EQ(cell->showImageView->frame(), kit::Rect());
    EXPECT_EQ(cell->titleLabel->frame(), kit::Rect());
    // A layout pass without a product must not bring the frames back, so the check is repeated
    // after one.
    cell->layoutIfNeeded();
    EXPECT_EQ(cell->titleLabel->frame(), kit::Rect());
}

}  // namespace
}  // namespace loan_view_controller_test
}  // namespace mw
