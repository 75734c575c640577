/*
 * Drives the filter screen by answering its request and tapping its rows, then checks what it
 * shows, stores and broadcasts. An option is known by its tag, section times 100 plus its number
 * counted from 1: tag 102 is the second principal range, tag 202 the second product. A choice can
 * live in three places that the tests keep apart: the working list ScreenArr, the list stored
 * under "ScreenList2", and the three texts posted with "screen2". The table is built only from a
 * usable products reply, so a test has to answer the request before it can tick or confirm.
 */
#include "transfer/credit_screen_view_controller.h"

#include <gtest/gtest.h>

#include <any>
#include <string>
#include <vector>

#include "kit/foundation/format.h"
#include "kit/foundation/notification_center.h"
#include "kit/foundation/user_defaults.h"
#include "kit/net/reachability.h"
#include "kit/testing/driver.h"
#include "kit/ui/application.h"
#include "kit/ui/label.h"
#include "kit/ui/navigation_controller.h"
#include "kit/ui/navigation_item.h"
#include "kit/ui/window.h"
#include "kit/widgets/expandable_table_view_cell.h"
#include "kit/widgets/side_menu_controller.h"
#include "screen/main_screen.h"
#include "src/net/net_fixture.h"

namespace mw {
namespace credit_screen_view_controller_test {
namespace {

using Texts = std::vector<std::string>;
using Tags = std::vector<std::int64_t>;

// Option text is grey while unticked and kChosen once ticked; shownChosen holds the text to the
// state of the box.
const kit::Color kGrey = kit::Color::grayColor();
const kit::Color kChosen = kit::Color::rgb(0xe3, 0x4f, 0x4f);
const kit::Color kGreen = kit::Color::rgb(0x18, 0xb1, 0x5f);

// A products reply with `count` products; the n-th is "产品n" with id 100 + n.
std::string productsReply(int count) {
    // The ids start at 101, so product 2 has id 102, the same number as the tag of the second
    // principal range. A broadcast "102" is a product id, while a 102 among the tags is not a
    // product.
    kit::Json products = kit::Json::array();
    for (int n = 1; n <= count; ++n) {
        products.push_back({{"name", kit::format("产品%d", n)}, {"id", 100 + n}});
    }
    return kit::Json{{"error", "-1"}, {"msg", ""}, {"products", products}}.dump();
}

// Puts a choice in the store as an earlier confirmation would have left it. Call it before the
// products are answered, since the screen reads the store while building its list. The models
// carry no option name.
void storeChoice(const Tags& tags) {
    std::vector<ScreenModel> models;
    for (const auto tag : tags) models.push_back(ScreenModel{tag, 1, std::nullopt});
    kit::UserDefaults::standard().setString("ScreenList2", ScreenModel::archiveList(models));
}

// Gives nullopt when nothing is stored under the key, which a test can thus tell from a stored but
// empty list. The tags come in stored order.
std::optional<Tags> storedTags() {
    const auto stored = kit::UserDefaults::standard().string("ScreenList2");
    if (!stored) return std::nullopt;
    Tags tags;
    for (const auto& model : ScreenModel::unarchiveList(*stored)) tags.push_back(model.Tag);
    return tags;
}

// The filter as the market holds it: the root of a navigation container,
// here shown as the right-hand menu of a side-menu container.
class CreditScreenTest : public testing::NetTestCase {
  protected:
    // The application is shared by the whole process, so it is reset on both sides of a test to
    // keep windows and alerts from leaking into the next one.
    CreditScreenTest() { kit::Application::shared().reset(); }
    ~CreditScreenTest() override { kit::Application::shared().reset(); }

    // Shows a fresh screen and leaves its products request unanswered. It replaces the fixture's
    // earlier screen and window, so one test may open several times. The device name is set before
    // the screen goes into a window, because the left margin depends on it.
    void open(std::function<std::string()> deviceName = nullptr) {
        screen = kit::make<CreditScreenViewController>();
        screen->deviceString = std::move(deviceName);
        navigation = kit::make<kit::NavigationController>(screen);
        container = kit::make<kit::SideMenuController>(kit::make<kit::ViewController>(), navigation);
        container->direction = kit::SideMenuDirection::Right;
        container->menuViewSize = mainScreenSize();
        window = kit::make<kit::Window>();
        window->setRootViewController(container);
        window->makeKeyAndVisible();
        container->presentMenuViewController();
        // Runs the slide-in to its end, so that later taps and frames meet the menu in its final
        // place.
        advance(kit::SideMenuController::animationDuration);
    }
    void openWith(const std::string& reply, std::function<std::string()> deviceName = nullptr) {
        // Counted relative to the requests already sent, because the looping tests open many
        // screens over the same transport.
        const std::size_t sent = transport->count();
        open(std::move(deviceName));
        ASSERT_EQ(transport->count(), sent + 1);
        transport->respondLast(200, "text/plain", reply);
        drain();
    }
    // Moves time on between the cases of one test, so that a banner from the case before is gone
    // when the next one checks for its own or for none.
    void nextCase() { advance(10); }

    // Null until a usable products reply has arrived; the helpers below dereference it, so they
    // need that reply first.
    std::shared_ptr<kit::ExpandableTableView> table() const { return screen->tableView; }

    // Finds an option's cell, opening its group if needed, and gives nullptr when the group has no
    // such number. Numbers start at 1, and the group's own row is not an option.
    std::shared_ptr<kit::TableViewCell> option(int section, int number) {
        const kit::IndexPath group{section, 0};
        // A group already open is left alone, so repeated calls for its options do not tap the
        // group's row again.
        if (!table()->isExpanded(group)) {
            EXPECT_TRUE(driver.tapExpandableRow(table(), group));
        }
        // Open groups add rows to the table, so the option's place is asked from the table and not
        // computed from its number.
        const auto row = table()->tableIndexPath(group, number);
        if (!row) return nullptr;
        table()->scrollToRowAtIndexPath(*row, kit::TableViewScrollPosition::Middle, false);
        table()->layoutIfNeeded();
        return table()->cellForRowAtIndexPath(*row);
    }
    // Looks only at the direct subviews of the content view and gives the first check box found,
    // or nullptr.
    static std::shared_ptr<kit::CheckBox> boxIn(kit::TableViewCell& cell) {
        for (const auto& view : cell.contentView()->subviews()) {
            if (auto found = std::dynamic_pointer_cast<kit::CheckBox>(view)) return found;
        }
        return nullptr;
    }
    // Taps the box, so a second tick of the same option unticks it.
    void tick(int section, int number) {
        auto cell = option(section, number);
        ASSERT_NE(cell, nullptr);
        ASSERT_TRUE(driver.tick(boxIn(*cell)));
    }
    // Whether the option shows as chosen: its box ticked and its text red.
    bool shownChosen(int section, int number) {
        // Answers by the box alone, and fails the test if the text colour disagrees with it. A
        // function that returns a value cannot use ASSERT, hence the explicit return for a missing
        // cell.
        auto cell = option(section, number);
        EXPECT_NE(cell, nullptr);
        if (!cell) return false;
        const bool ticked = boxIn(*cell)->isChecked();
        EXPECT_EQ(cell->textLabel()->textColor, ticked ? kChosen : kGrey) << section << "/" << number;
        return ticked;
    }
    // The working choice in the order it was made, whether or not it has been confirmed.
    Tags choiceTags() const {
        Tags tags;
        for (const auto& model : screen->ScreenArr) tags.push_back(model.Tag);
        return tags;
    }
    // Scrolls the buttons' row, the list's last, into view.
    void showButtons() {
        const auto row = table()->tableIndexPath({4, 0});
        ASSERT_TRUE(row);
        table()->scrollToRowAtIndexPath(*row, kit::TableViewScrollPosition::Bottom, false);
        table()->layoutIfNeeded();
    }
    // Taps "确定" and answers the texts posted with "screen2"; the menu is
    // slid in again first when an earlier confirmation hid it.
    Texts confirm() {
        if (!container->isMenuVisible()) {
            container->presentMenuViewController();
            advance(kit::SideMenuController::animationDuration);
        }
        showButtons();
        auto& center = kit::NotificationCenter::defaultCenter();
        // Cleared just before the tap, so the log holds only what this confirmation posts.
        center.clearLog();
        EXPECT_TRUE(driver.tapButton("确定"));
        const auto& posted = center.posted();
        EXPECT_EQ(posted.size(), 1u);
        if (posted.size() != 1 || posted[0].name != "screen2") return {"(not posted)"};
        // The cast needs exactly this type: a posted object of any other type throws. The texts
        // are the rate's number, the principal range's number and the product's id, with "0", "0"
        // and "" for groups without a choice.
        return std::any_cast<Texts>(posted[0].object);
    }

    kit::testing::Driver driver;
    std::shared_ptr<CreditScreenViewController> screen;
    std::shared_ptr<kit::NavigationController> navigation;
    std::shared_ptr<kit::SideMenuController> container;
    std::shared_ptr<kit::Window> window;
};

// Before the reply there is neither table nor button; afterwards the groups, their options and the
// boxes are checked one by one.
TEST_F(CreditScreenTest, AsksForTheProductsAndBuildsTheGroupsWhenTheyArrive) {
    open();
    ASSERT_EQ(transport->count(), 1u);
    const auto& sent = transport->last();
    EXPECT_EQ(sent.path, "/app/services");
    EXPECT_EQ(sent.parameter("OPT"), "162");
    EXPECT_EQ(sent.parameter("body"), "");
    EXPECT_FALSE(sent.parameter("userId"));
    EXPECT_EQ(screen->tableView, nullptr);
    EXPECT_EQ(driver.findButton("确定"), nullptr);

    transport->respondLast(200, "text/plain", productsReply(3));
    drain();
    ASSERT_NE(table(), nullptr);
    // The names start with the group's title and the ids do not, so the two are offset by one:
    // product 2 is prodNameArr[2] but prodIdArr[1].
    EXPECT_EQ(screen->prodNameArr, (Texts{"借款类型", "产品1", "产品2", "产品3"}));
    EXPECT_EQ(screen->prodIdArr, (Texts{"101", "102", "103"}));

    auto title = std::dynamic_pointer_cast<kit::Label>(screen->navigationItem()->titleView());
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->text(), "筛选条件");
    EXPECT_EQ(navigation->navigationBar()->barTintColor, kGreen);
    EXPECT_FALSE(navigation->isNavigationBarHidden());

    // Three groups, an empty row and the buttons' row.
    table()->layoutIfNeeded();
    ASSERT_EQ(table()->numberOfSections(), 5);
    const Texts titles{"利率", "待收本金", "借款类型"};
    for (int section = 0; section < 3; ++section) {
        auto row = std::dynamic_pointer_cast<kit::ExpandableTableViewCell>(
            table()->cellForRowAtIndexPath({section, 0}));
        ASSERT_NE(row, nullptr);
        EXPECT_EQ(row->textLabel()->text(), titles[section]);
        EXPECT_TRUE(row->expandable);
    }
    auto spacer =
        std::dynamic_pointer_cast<kit::ExpandableTableViewCell>(table()->cellForRowAtIndexPath({3, 0}));
    ASSERT_NE(spacer, nullptr);
    EXPECT_FALSE(spacer->expandable);
    EXPECT_FALSE(spacer->userInteractionEnabled);
    // Neither the empty row nor the buttons' row has options under it, so their first sub-row does
    // not exist.
    EXPECT_EQ(table()->tableIndexPath({3, 0}, 1), std::nullopt);
    EXPECT_EQ(table()->tableIndexPath({4, 0}, 1), std::nullopt);

    const std::vector<Texts> options{{"10%以下", "10%-15%", "15%-20%", "20%以上"},
                                     {"1000以下", "1001-5000", "5001-10000", "10001-30000", "30000以上"},
                                     {"产品1", "产品2", "产品3"}};
    for (int section = 0; section < 3; ++section) {
        for (int number = 1; number <= static_cast<int>(options[section].size()); ++number) {
            auto cell = option(section, number);
            ASSERT_NE(cell, nullptr) << section << "/" << number;
            EXPECT_EQ(cell->textLabel()->text(), options[section][number - 1]);
            EXPECT_EQ(cell->textLabel()->textColor, kGrey);
            EXPECT_EQ(cell->tag, section * 100 + number);
            // The identifier puts a 0 between section and number, giving "Cell203" for the third
            // product. It differs for each option, so a reused cell comes back to the option it
            // was made for.
            EXPECT_EQ(cell->reuseIdentifier(), kit::format("Cell%d0%d", section, number));
            auto check = boxIn(*cell);
            ASSERT_NE(check, nullptr);
            EXPECT_EQ(check->tag, section * 100 + number);
            EXPECT_EQ(check->currentImage(), "checkbox1_unchecked");
            EXPECT_EQ(check->checkedImage(), "screen_btn");
            EXPECT_FALSE(check->reportsChangesFromCode);
        }
        // One past the last option finds no row, which shows that the group holds no more than the
        // listed ones.
        EXPECT_EQ(table()->tableIndexPath({section, 0}, static_cast<int>(options[section].size()) + 1),
                  std::nullopt);
    }
}

// Ticking a second option in a group drops the first, while the other groups keep theirs.
TEST_F(CreditScreenTest, OneChoicePerGroupAndConfirmBroadcastsTheThreeTexts) {
    openWith(productsReply(3));

    // "10%以下" then "15%-20%": only tag 3 stays.
    tick(0, 1);
    tick(0, 3);
    EXPECT_FALSE(shownChosen(0, 1));
    EXPECT_TRUE(shownChosen(0, 3));
    EXPECT_EQ(choiceTags(), (Tags{3}));
    EXPECT_EQ(confirm(), (Texts{"3", "0", ""}));
    EXPECT_EQ(storedTags(), (Tags{3}));
    EXPECT_FALSE(container->isMenuVisible());

    // "1001-5000" and the second product, the rate unticked.
    tick(0, 3);
    tick(1, 5);
    tick(1, 2);
    tick(2, 1);
    tick(2, 2);
    EXPECT_FALSE(shownChosen(1, 5));
    EXPECT_FALSE(shownChosen(2, 1));
    EXPECT_EQ(choiceTags(), (Tags{102, 202}));
    EXPECT_EQ(confirm(), (Texts{"0", "2", "102"}));
    // A second confirmation broadcasts the choice as it is then.
    tick(0, 4);
    EXPECT_EQ(confirm(), (Texts{"4", "2", "102"}));
    EXPECT_EQ(screen->screenDataArr, (Texts{"4", "2", "102"}));
    // The store keeps the order of choosing: the rate was ticked last, so its tag 4 comes after
    // 102 and 202.
    EXPECT_EQ(storedTags(), (Tags{102, 202, 4}));
}

TEST_F(CreditScreenTest, UncheckingTheOnlyChoiceBroadcastsNothingChosenAndKeepsTheStoredOne) {
    openWith(productsReply(3));
    tick(1, 4);
    EXPECT_EQ(confirm(), (Texts{"0", "4", ""}));
    tick(1, 4);
    EXPECT_TRUE(screen->ScreenArr.empty());
    EXPECT_EQ(confirm(), (Texts{"0", "0", ""}));
    // Confirming an empty choice broadcasts it but leaves the store as it was, so the earlier 104
    // remains.
    EXPECT_EQ(storedTags(), (Tags{104}));
}

TEST_F(CreditScreenTest, TheStoredChoiceIsReadBackWhenTheListIsBuilt) {
    // Nothing is stored at the start, so the choice seen below can only come from storeChoice.
    EXPECT_EQ(storedTags(), std::nullopt);
    storeChoice({2, 203});
    open();
    // Read only with the list: nothing yet while the products are awaited.
    EXPECT_TRUE(screen->ScreenArr.empty());
    transport->respondLast(200, "text/plain", productsReply(3));
    drain();
    EXPECT_TRUE(shownChosen(0, 2));
    EXPECT_TRUE(shownChosen(2, 3));
    EXPECT_FALSE(shownChosen(2, 1));
    ASSERT_EQ(screen->ScreenArr.size(), 2u);
    // The stored models had no names; these are filled in from the options when the list is built.
    EXPECT_EQ(screen->ScreenArr[0].name, "10%-15%");
    EXPECT_EQ(screen->ScreenArr[1].name, "产品3");
    // The market hears nothing until "确定".
    EXPECT_EQ(confirm(), (Texts{"2", "0", "103"}));
}

TEST_F(CreditScreenTest, ClearEmptiesTheWorkingChoiceOnly) {
    storeChoice({105});
    openWith(productsReply(2));
    tick(0, 2);
    // The stored tag comes first and the new tick is appended after it.
    EXPECT_EQ(choiceTags(), (Tags{105, 2}));

    auto& center = kit::NotificationCenter::defaultCenter();
    center.clearLog();
    showButtons();
    ASSERT_TRUE(driver.tapButton("清空"));
    EXPECT_TRUE(screen->ScreenArr.empty());
    EXPECT_FALSE(shownChosen(0, 2));
    EXPECT_FALSE(shownChosen(1, 5));
    EXPECT_TRUE(center.posted().empty());
    // Clearing leaves the stored 105 in place and posts nothing; only a confirmation with a choice
    // writes the store.
    EXPECT_EQ(storedTags(), (Tags{105}));
    EXPECT_TRUE(container->isMenuVisible());
}

// Product numbers may pass 9, and the tag still falls in the 200s: with 12 products, ticking 2 and
// then 10 keeps 210 and broadcasts id "110". The later tick wins in either direction, as {1, 8}
// and {8, 1} show.
TEST_F(CreditScreenTest, EveryProductBelongsToTheProductGroup) {
    struct Case {
        int products;
        std::vector<int> ticked;  // product numbers, in order
        std::int64_t kept;
        std::string broadcast;
    };
    const Case cases[] = {
        {8, {1, 8}, 208, "108"},   {8, {8, 1}, 201, "101"},    {8, {8}, 208, "108"},
        {12, {2, 10}, 210, "110"}, {12, {11, 12}, 212, "112"}, {12, {12, 7}, 207, "107"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(kit::format("%d products, last ticked %d", c.products, c.ticked.back()));
        nextCase();
        // The case before confirmed its choice and so stored it; without this the next list would
        // open with that option ticked.
        kit::UserDefaults::standard().remove("ScreenList2");
        openWith(productsReply(c.products));
        for (const int number : c.ticked) tick(2, number);
        for (const int number : c.ticked) EXPECT_EQ(shownChosen(2, number), number == c.ticked.back());
        EXPECT_EQ(choiceTags(), (Tags{c.kept}));
        EXPECT_EQ(confirm(), (Texts{"0", "0", c.broadcast}));
    }
}

// Tag 209 means the ninth product, but only three are listed. It stays in the working choice with
// no id to send, so the product text is empty while rate 1 still goes out.
TEST_F(CreditScreenTest, AStoredProductTheServerNoLongerListsFiltersNothing) {
    storeChoice({209, 1});
    openWith(productsReply(3));
    EXPECT_EQ(confirm(), (Texts{"1", "0", ""}));
    // It is still the product group's: choosing another replaces it.
    tick(2, 2);
    EXPECT_EQ(choiceTags(), (Tags{1, 202}));
    EXPECT_EQ(confirm(), (Texts{"1", "0", "102"}));
}

TEST_F(CreditScreenTest, BadProductRepliesBuildNothing) {
    struct Case {
        const char* reply;
        const char* banner;  // nullptr: none
    };
    // With error "-1" an unusable product list is silent, including one whose entries all lack a
    // text name or an id. A missing error code or any other value counts as a refusal and shows
    // "msg", even if a good product came with it. A null "msg" still gives a visible banner, with
    // empty text.
    const Case cases[] = {
        {R"({"error":"-1","msg":""})", nullptr},
        {R"({"error":"-1","products":null})", nullptr},
        {R"({"error":"-1","products":[]})", nullptr},
        {R"({"error":"-1","products":"信用借款"})", nullptr},
        {R"({"error":"-1","products":[null, 3, {"name":12,"id":1}, {"name":"信用借款"}, {"name":"x","id":null}]})",
         nullptr},
        {R"({"msg":"缺少错误码","products":[{"name":"信用借款","id":1}]})", "缺少错误码"},
        {R"({"error":"-2","msg":"系统繁忙","products":[{"name":"信用借款","id":1}]})", "系统繁忙"},
        {R"({"error":5,"msg":null})", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.reply);
        nextCase();
        openWith(c.reply);
        EXPECT_EQ(screen->tableView, nullptr);
        EXPECT_EQ(driver.findButton("确定"), nullptr);
        EXPECT_EQ(driver.findButton("清空"), nullptr);
        const auto banner = driver.banner();
        EXPECT_EQ(banner.visible, c.banner != nullptr);
        if (c.banner) {
            EXPECT_EQ(banner.text, c.banner);
        }
    }
}

// A timeout shows a banner, a cancelled request stays silent, and without a network nothing is
// sent at all.
TEST_F(CreditScreenTest, FailuresShowTheirBannerAndBuildNothing) {
    open();
    transport->failLast(kit::Error::timedOut());
    drain();
    EXPECT_EQ(driver.banner().text, "网络异常");
    EXPECT_EQ(screen->tableView, nullptr);

    nextCase();
    open();
    screen->requestClient()->cancel();
    drain();
    EXPECT_FALSE(driver.banner().visible);
    EXPECT_EQ(screen->tableView, nullptr);

    nextCase();
    // Comes last, since each request after it would find no network.
    kit::Reachability::setNetworkAvailable(false);
    const auto sent = transport->count();
    open();
    EXPECT_EQ(transport->count(), sent);
    EXPECT_EQ(driver.banner().text, "无可用网络");
    EXPECT_EQ(screen->tableView, nullptr);
}

TEST_F(CreditScreenTest, TheInsetGrowsOnTheLargerPhones) {
    struct Case {
        const char* device;  // nullptr: no device name known
        double margin;
    };
    const Case cases[] = {{nullptr, 30}, {"iPhone 5s", 30}, {"iPhone 6", 50}, {"iPhone6 Plus", 60}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.device ? c.device : "(none)");
        nextCase();
        std::function<std::string()> device;
        // The lambda holds its own copy of the name, so it stays valid for as long as the screen
        // keeps it.
        if (c.device) device = [name = std::string(c.device)] { return name; };
        openWith(productsReply(1), device);
        const double m = c.margin;
        EXPECT_EQ(screen->leftMargin, m);
        const double width = mainScreenSize().width;
        const double height = screen->view()->bounds().height();
        // The table gives up the margin on the left and 64 at the top, and still reaches the right
        // and bottom edges.
        EXPECT_EQ(table()->frame(), kit::Rect(m, 64, width - m, height - 64));
        showButtons();
        ASSERT_NE(screen->emptyBtn, nullptr);
        // Both buttons move with the margin and keep a gap of 5: at margin 50 "清空" spans 25 to 115
        // and "确定" starts at 120.
        EXPECT_EQ(screen->emptyBtn->frame(), kit::Rect(m - 25, 8, 90, 25));
        EXPECT_EQ(screen->SureBtn->frame(), kit::Rect(m + 70, 8, 90, 25));
        // "清空" stays on the screen.
        EXPECT_GE(screen->emptyBtn->convertRect(screen->emptyBtn->bounds(), nullptr).x(), 0);
        EXPECT_EQ(boxIn(*option(0, 1))->frame(), kit::Rect(width - m - 30, 5, 40, 40));
    }
}

}  // namespace
}  // namespace credit_screen_view_controller_test
}  // namespace mw
