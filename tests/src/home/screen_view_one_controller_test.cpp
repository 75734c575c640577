/*
 * Drives the loan filter panel through a scripted transport and a UI driver: the panel asks the
 * server for loan types, builds its four option groups from the reply, and on confirm posts five
 * texts and stores the chosen tags. The fixture opens a fresh panel inside its menu and navigation
 * containers, and its helpers find option cells by group and number. A choice travels as a tag,
 * group * 100 + option number, through the cell, the check box, the panel's ScreenArr and the
 * stored list. Remembered tags must be stored before the panel opens.
 */
#include "home/screen_view_one_controller.h"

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
namespace screen_view_one_controller_test {
namespace {

using Texts = std::vector<std::string>;

const kit::Color kGrey = kit::Color::grayColor();
const kit::Color kChosen = kit::Color::rgb(0xe3, 0x4f, 0x4f);
const kit::Color kGreen = kit::Color::rgb(0x18, 0xb1, 0x5f);

// A loan-type reply with `count` products; the n-th has id 10 + n, so the
// third's id is 13... unless `ids` says otherwise.
std::string productsReply(int count, const std::vector<std::string>& ids = {}) {
    kit::Json products = kit::Json::array();
    for (int n = 1; n <= count; ++n) {
        // Given ids win by position and the rest fall back to 10 + n: with {"15", "16", "17"} the
        // third product gets 17, while without ids the eleventh gets 21.
        const std::string id = n <= static_cast<int>(ids.size()) ? ids[n - 1] : std::to_string(10 + n);
        products.push_back({{"name", kit::format("类型%d", n)}, {"id", kit::integerValue(id)}});
    }
    return kit::Json{{"error", "-1"}, {"msg", "成功"}, {"products", products}}.dump();
}

// Plays the part of an earlier confirm: the tags go under the key from which the panel restores
// its selection, so the tests call this before opening it.
void storeSelection(const std::vector<std::int64_t>& tags) {
    std::vector<ScreenModel> models;
    for (const auto tag : tags) models.push_back(ScreenModel{tag, 1, std::nullopt});
    kit::UserDefaults::standard().setString("ScreenList1", ScreenModel::archiveList(models));
}

// A missing key gives an empty list, just as a stored empty list would; the two cannot be told
// apart here.
std::vector<std::int64_t> storedTags() {
    std::vector<std::int64_t> tags;
    const auto stored = kit::UserDefaults::standard().string("ScreenList1");
    if (!stored) return tags;
    for (const auto& model : ScreenModel::unarchiveList(*stored)) tags.push_back(model.Tag);
    return tags;
}

// The panel as the investment list opens it: the right-hand menu of a
// side-menu container, inside a navigation container, with a margin of 60.
class ScreenPanelTest : public testing::NetTestCase {
  protected:
    ScreenPanelTest() { kit::Application::shared().reset(); }
    ~ScreenPanelTest() override { kit::Application::shared().reset(); }

    // Each call builds a new panel with its own containers and window in place of the former ones,
    // so a test can open it twice to see what was remembered. The loan-type request is left
    // unanswered, and until a reply comes the panel has no table.
    std::shared_ptr<ScreenViewOneController> open(std::function<std::string()> deviceName = nullptr) {
        panel = kit::make<ScreenViewOneController>();
        // Only a starting value: once opened with the device name "iPhone 6", the panel reads 80
        // here.
        panel->leftMargin = 60;
        panel->deviceString = std::move(deviceName);
        navigation = kit::make<kit::NavigationController>(panel);
        container = kit::make<kit::SideMenuController>(kit::make<kit::ViewController>(), navigation);
        container->direction = kit::SideMenuDirection::Right;
        container->menuViewSize = mainScreenSize();
        window = kit::make<kit::Window>();
        window->setRootViewController(container);
        window->makeKeyAndVisible();
        container->presentMenuViewController();
        advance(kit::SideMenuController::animationDuration);
        return panel;
    }

    // Opens the panel and answers its loan-type request.
    void openWith(const std::string& reply, std::function<std::string()> deviceName = nullptr) {
        // Counted first because earlier panels of the same test have sent their own requests;
        // exactly one more must follow. A failed ASSERT leaves this helper only, not the test that
        // called it.
        const std::size_t sent = transport->count();
        open(std::move(deviceName));
        ASSERT_EQ(transport->count(), sent + 1);
        transport->respondLast(200, "text/plain", reply);
        drain();
    }
    // Lets the banner of an earlier case go.
    void nextCase() { advance(10); }

    // Looked up through the current panel on each call, so it follows a reopened one. Null until a
    // usable loan-type reply has arrived.
    std::shared_ptr<kit::ExpandableTableView> table() const { return panel->tableView; }

    // The cell of option `number` of group `section`, opening the group and
    // scrolling the option into view first.
    std::shared_ptr<kit::TableViewCell> option(int section, int number) {
        // Row 0 is the group's own row. The group is opened before the option is looked up, and
        // one that is already open is not tapped again.
        const kit::IndexPath group{section, 0};
        if (!table()->isExpanded(group)) {
            EXPECT_TRUE(driver.tapExpandableRow(table(), group));
        }
        // `number` counts from 1, as in the tags. Past the last option there is no row, and box()
        // passes the null on.
        const auto row = table()->tableIndexPath(group, number);
        if (!row) return nullptr;
        table()->scrollToRowAtIndexPath(*row, kit::TableViewScrollPosition::Middle, false);
        table()->layoutIfNeeded();
        return table()->cellForRowAtIndexPath(*row);
    }
    std::shared_ptr<kit::CheckBox> box(int section, int number) {
        auto cell = option(section, number);
        return cell ? boxIn(*cell) : nullptr;
    }
    static std::shared_ptr<kit::CheckBox> boxIn(kit::TableViewCell& cell) {
        for (const auto& view : cell.contentView()->subviews()) {
            if (auto found = std::dynamic_pointer_cast<kit::CheckBox>(view)) return found;
        }
        return nullptr;
    }
    // A tap toggles: ticking a chosen option again unchooses it, and ticking another one of the
    // same group moves the choice there.
    void tick(int section, int number) { ASSERT_TRUE(driver.tick(box(section, number))); }
    // Whether the option shows as chosen: its box ticked and its text red.
    bool shownChosen(int section, int number) {
        auto cell = option(section, number);
        EXPECT_NE(cell, nullptr);
        if (!cell) return false;
        // The box decides the answer, and the text colour is checked against it both ways, so a
        // box and a text that disagree fail the test whatever the caller expected.
        const bool ticked = boxIn(*cell)->isChecked();
        const kit::Color color = cell->textLabel()->textColor;
        EXPECT_EQ(color, ticked ? kChosen : kGrey) << section << "/" << number;
        return ticked;
    }
    // Keeps the order of ScreenArr, which the tests compare: restored tags come first and new
    // choices follow in the order of their ticks.
    std::vector<std::int64_t> selectionTags() const {
        std::vector<std::int64_t> tags;
        for (const auto& model : panel->ScreenArr) tags.push_back(model.Tag);
        return tags;
    }

    // Taps "确定" and answers the texts posted with "screen1".
    Texts confirm() {
        auto& center = kit::NotificationCenter::defaultCenter();
        // Cleared so that the count below covers only what this tap posts.
        center.clearLog();
        EXPECT_TRUE(driver.tapButton("确定"));
        const auto& posted = center.posted();
        EXPECT_EQ(posted.size(), 1u);
        // Returns before the cast when the post is not the expected one, since any_cast throws on
        // an object of another type; the marker text then fails the caller's comparison.
        if (posted.size() != 1 || posted[0].name != "screen1") return {"(not posted)"};
        return std::any_cast<Texts>(posted[0].object);
    }

    kit::testing::Driver driver;
    std::shared_ptr<ScreenViewOneController> panel;
    std::shared_ptr<kit::NavigationController> navigation;
    std::shared_ptr<kit::SideMenuController> container;
    std::shared_ptr<kit::Window> window;
};

// Follows the panel's start: one request, nothing to choose from while it is pending, then the
// title, the bar and the groups with all their options unchosen.
TEST_F(ScreenPanelTest, AsksForTheLoanTypesAndShowsTheGroupsWhenTheyArrive) {
    open();
    ASSERT_EQ(transport->count(), 1u);
    const auto& sent = transport->last();
    EXPECT_EQ(sent.path, "/app/services");
    EXPECT_EQ(sent.parameter("OPT"), "162");
    EXPECT_EQ(sent.parameter("body"), "");
    // Nothing to choose from until the loan types are known.
    EXPECT_EQ(panel->tableView, nullptr);
    EXPECT_EQ(driver.findButton("确定"), nullptr);

    transport->respondLast(200, "text/plain", productsReply(3));
    drain();
    ASSERT_NE(table(), nullptr);
    // The names carry the group's title in front and the ids do not, so option n is prodNameArr[n]
    // but prodIdArr[n - 1]: option 3 is "类型3" with id "13".
    EXPECT_EQ(panel->prodNameArr, (Texts{"借款类型", "类型1", "类型2", "类型3"}));
    EXPECT_EQ(panel->prodIdArr, (Texts{"11", "12", "13"}));

    auto title = std::dynamic_pointer_cast<kit::Label>(panel->navigationItem()->titleView());
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->text(), "筛选条件");
    EXPECT_EQ(title->textColor, kit::Color::whiteColor());
    EXPECT_EQ(navigation->navigationBar()->barTintColor, kGreen);
    EXPECT_FALSE(navigation->isNavigationBarHidden());

    // Four closed groups; a group's row opens into its options.
    table()->layoutIfNeeded();
    const Texts titles{"利率", "金额", "认购进度", "借款类型"};
    ASSERT_EQ(table()->numberOfSections(), 4);
    for (int section = 0; section < 4; ++section) {
        auto row = std::dynamic_pointer_cast<kit::ExpandableTableViewCell>(
            table()->cellForRowAtIndexPath({section, 0}));
        ASSERT_NE(row, nullptr);
        EXPECT_EQ(row->textLabel()->text(), titles[section]);
        EXPECT_EQ(row->reuseIdentifier(), kit::format("cellid%d", section));
        EXPECT_EQ(table()->numberOfRowsInSection(section), 1);
    }
    const std::vector<Texts> options{{"10%以下", "10%-15%", "15%-20%", "20%以上"},
                                     {"1000以下", "1001-5000", "5001-10000", "10001-30000", "30000以上"},
                                     {"50%以下", "50%-80%", "80%以上", "满标"},
                                     {"类型1", "类型2", "类型3"}};
    for (int section = 0; section < 4; ++section) {
        for (int number = 1; number <= static_cast<int>(options[section].size()); ++number) {
            auto cell = option(section, number);
            ASSERT_NE(cell, nullptr) << section << "/" << number;
            EXPECT_EQ(cell->textLabel()->text(), options[section][number - 1]);
            EXPECT_EQ(cell->textLabel()->textColor, kGrey);
            // The hundreds hold the group and the rest the option number: "80%以上", third in group
            // 2, has tag 203.
            EXPECT_EQ(cell->tag, section * 100 + number);
            EXPECT_EQ(cell->reuseIdentifier(), kit::format("Cell%d0%d", section, number));
            auto check = boxIn(*cell);
            ASSERT_NE(check, nullptr);
            EXPECT_EQ(check->tag, section * 100 + number);
            EXPECT_FALSE(check->isChecked());
            EXPECT_EQ(check->currentImage(), "checkbox1_unchecked");
            EXPECT_EQ(check->checkedImage(), "screen_btn");
            EXPECT_FALSE(check->reportsChangesFromCode);
        }
        // One past the last option must have no row, which proves the group offers nothing beyond
        // the list above; group 1 has five options, so number 6 is asked for.
        EXPECT_EQ(table()->tableIndexPath({section, 0}, static_cast<int>(options[section].size()) + 1),
                  std::nullopt);
    }
    // A tap on an option's row, beside its box, chooses nothing.
    ASSERT_TRUE(driver.tapSubRow(table(), {0, 0}, 2));
    EXPECT_TRUE(panel->ScreenArr.empty());
    EXPECT_FALSE(shownChosen(0, 2));
}

// The posted texts have a fixed order: rate, amount, progress, loan type, and a fifth that is
// empty throughout these tests. The first three carry an option number or "0", the fourth the
// server's id of the chosen type or an empty text.
TEST_F(ScreenPanelTest, OneOptionPerGroupAndConfirmPostsTheFiveTexts) {
    openWith(productsReply(3, {"15", "16", "17"}));

    // "10%-15%" and then "20%以上": only the latter stays.
    tick(0, 2);
    EXPECT_TRUE(shownChosen(0, 2));
    tick(0, 4);
    EXPECT_FALSE(shownChosen(0, 2));
    EXPECT_TRUE(shownChosen(0, 4));
    EXPECT_EQ(selectionTags(), (std::vector<std::int64_t>{4}));
    EXPECT_EQ(confirm(), (Texts{"4", "0", "0", "", ""}));
    EXPECT_EQ(storedTags(), (std::vector<std::int64_t>{4}));
    // Confirming closes the menu but keeps the panel's selection, so the ticks below go on from
    // {4}.
    EXPECT_FALSE(container->isMenuVisible());

    // Groups do not exclude one another; "50%-80%" and the third loan type.
    tick(0, 4);  // untick the rate
    tick(2, 2);
    tick(3, 3);
    tick(1, 5);
    tick(1, 1);
    EXPECT_FALSE(shownChosen(1, 5));
    // 101 has pushed out 105 of its own group, while 202 and 303 belong to other groups and stay.
    EXPECT_EQ(selectionTags(), (std::vector<std::int64_t>{202, 303, 101}));
    tick(1, 1);  // untick the amount
    // Tag 202 posts its option number 2, but 303 posts "17", the id of the third product.
    EXPECT_EQ(confirm(), (Texts{"0", "0", "2", "17", ""}));
    EXPECT_EQ(panel->screenDataArr, (Texts{"0", "0", "2", "17", ""}));
    EXPECT_EQ(storedTags(), (std::vector<std::int64_t>{202, 303}));
}

// Runs two panels over one store. The first ends with nothing chosen, and its confirm must not
// overwrite {3, 201}, or the second panel would open empty.
TEST_F(ScreenPanelTest, TheStoredSelectionShowsAgainAndAnEmptyConfirmKeepsIt) {
    storeSelection({3, 201});
    openWith(productsReply(2));
    EXPECT_TRUE(shownChosen(0, 3));
    EXPECT_TRUE(shownChosen(2, 1));
    EXPECT_FALSE(shownChosen(0, 1));
    // Drawing a chosen option names its record.
    ASSERT_EQ(panel->ScreenArr.size(), 2u);
    // The names are there because the shownChosen() calls above have drawn both rows;
    // storeSelection() was given tags only.
    EXPECT_EQ(panel->ScreenArr[0].name, "15%-20%");
    EXPECT_EQ(panel->ScreenArr[1].name, "50%以下");

    // Tapping its box unchooses it.
    tick(0, 3);
    tick(2, 1);
    EXPECT_FALSE(shownChosen(0, 3));
    EXPECT_TRUE(panel->ScreenArr.empty());
    // Nothing chosen: zeros are posted and the remembered selection stays.
    EXPECT_EQ(confirm(), (Texts{"0", "0", "0", "", ""}));
    EXPECT_EQ(storedTags(), (std::vector<std::int64_t>{3, 201}));

    // The next panel shows that older selection.
    openWith(productsReply(2));
    EXPECT_TRUE(shownChosen(0, 3));
    EXPECT_TRUE(shownChosen(2, 1));
}

// Clearing touches the open panel alone: nothing is posted, the stored {102} stays and the menu
// remains open. The later confirm then stores the current selection as a whole, so 103 replaces
// 102 instead of joining it.
TEST_F(ScreenPanelTest, ClearEmptiesTheSelectionOnly) {
    storeSelection({102});
    openWith(productsReply(2));
    tick(0, 1);
    tick(3, 2);
    EXPECT_EQ(selectionTags(), (std::vector<std::int64_t>{102, 1, 302}));

    auto& center = kit::NotificationCenter::defaultCenter();
    center.clearLog();
    ASSERT_TRUE(driver.tapButton("清空"));
    EXPECT_TRUE(panel->ScreenArr.empty());
    EXPECT_FALSE(shownChosen(0, 1));
    EXPECT_FALSE(shownChosen(1, 2));
    EXPECT_FALSE(shownChosen(3, 2));
    EXPECT_TRUE(center.posted().empty());
    EXPECT_EQ(storedTags(), (std::vector<std::int64_t>{102}));
    EXPECT_TRUE(container->isMenuVisible());

    tick(1, 3);
    EXPECT_EQ(confirm(), (Texts{"0", "3", "0", "", ""}));
    EXPECT_EQ(storedTags(), (std::vector<std::int64_t>{103}));
}

// Option numbers above nine test how a group is told from a tag: 311 and 312 must count as group
// 3, like 302, both when one choice replaces another and when the id is looked up (option 11 has
// id 10 + 11 = 21).
TEST_F(ScreenPanelTest, EveryLoanTypeBelongsToTheLoanTypeGroup) {
    openWith(productsReply(12));
    ASSERT_EQ(panel->prodIdArr.size(), 12u);

    tick(3, 11);
    EXPECT_EQ(selectionTags(), (std::vector<std::int64_t>{311}));
    EXPECT_EQ(confirm(), (Texts{"0", "0", "0", "21", ""}));

    // The twelfth replaces the eleventh, and a first-ten type the twelfth.
    tick(3, 12);
    EXPECT_FALSE(shownChosen(3, 11));
    EXPECT_TRUE(shownChosen(3, 12));
    EXPECT_EQ(confirm(), (Texts{"0", "0", "0", "22", ""}));
    tick(3, 2);
    EXPECT_FALSE(shownChosen(3, 12));
    EXPECT_EQ(selectionTags(), (std::vector<std::int64_t>{302}));
    tick(3, 12);
    EXPECT_FALSE(shownChosen(3, 2));
    EXPECT_EQ(selectionTags(), (std::vector<std::int64_t>{312}));
    EXPECT_EQ(storedTags(), (std::vector<std::int64_t>{312}));
}

// Tag 312 is restored although only three types arrive. With no product behind it, it posts an
// empty text, while rate 4 is posted as usual.
TEST_F(ScreenPanelTest, ARememberedLoanTypeTheServerNoLongerListsFiltersNothing) {
    storeSelection({312, 4});
    openWith(productsReply(3));
    EXPECT_EQ(confirm(), (Texts{"4", "0", "0", "", ""}));
    // It is still the loan-type group's choice: choosing another replaces it.
    tick(3, 1);
    // 312 is dropped and 301 lands behind 4: a new choice is added at the end and does not take
    // the old one's place.
    EXPECT_EQ(selectionTags(), (std::vector<std::int64_t>{4, 301}));
    EXPECT_EQ(confirm(), (Texts{"4", "0", "0", "11", ""}));
}

TEST_F(ScreenPanelTest, BadLoanTypeRepliesLeaveThePanelEmpty) {
    struct Case {
        const char* reply;
        const char* banner;  // nullptr: none
    };
    // The first nine replies report success but hold no usable loan type, so no banner appears. In
    // the last four the error code is missing or not -1, and the msg is shown instead: a null msg
    // still gives a visible banner, with an empty text, and the number 404 is shown as text.
    const Case cases[] = {
        {R"({"error":"-1","msg":""})", nullptr},
        {R"({"error":"-1","products":null})", nullptr},
        {R"({"error":"-1","products":[]})", nullptr},
        {R"({"error":"-1","products":12})", nullptr},
        {R"({"error":"-1","products":"房贷"})", nullptr},
        {R"({"error":"-1","products":{"name":"房贷","id":1}})", nullptr},
        {R"({"error":"-1","products":[null, 3, "房贷", []]})", nullptr},
        {R"({"error":"-1","products":[{"name":12,"id":1}, {"name":null,"id":2}, {"id":3}]})", nullptr},
        {R"({"error":"-1","products":[{"name":"房贷"}, {"name":"车贷","id":null}, {"name":"信贷","id":[1]}]})",
         nullptr},
        {R"({"msg":"缺少错误码","products":[{"name":"房贷","id":1}]})", "缺少错误码"},
        {R"({"error":"-2","msg":"系统繁忙","products":[{"name":"房贷","id":1}]})", "系统繁忙"},
        {R"({"error":5,"msg":null})", ""},
        {R"({"error":5,"msg":404})", "404"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.reply);
        // Makes sure that the banner read below comes from this reply.
        nextCase();
        openWith(c.reply);
        EXPECT_EQ(panel->tableView, nullptr);
        EXPECT_EQ(driver.findButton("确定"), nullptr);
        EXPECT_EQ(driver.findButton("清空"), nullptr);
        const auto banner = driver.banner();
        EXPECT_EQ(banner.visible, c.banner != nullptr);
        if (c.banner) {
            EXPECT_EQ(banner.text, c.banner);
        }
    }
}

TEST_F(ScreenPanelTest, OnlyWellFormedLoanTypesAreOffered) {
    // The error code as a number; ids as numbers or text; broken entries passed over.
    openWith(R"({"error":-1,"products":[{"name":"房贷","id":7},{"name":5,"id":8},null,)"
             R"({"name":"车贷","id":"x9"},{"name":"信贷"}]})");
    // Of the five entries the first and fourth remain: the second has a number for a name, the
    // third is null and the fifth lacks an id. Options are numbered over what remains, so option 2
    // posts "x9".
    EXPECT_EQ(panel->prodNameArr, (Texts{"借款类型", "房贷", "车贷"}));
    EXPECT_EQ(panel->prodIdArr, (Texts{"7", "x9"}));
    tick(3, 2);
    EXPECT_EQ(confirm(), (Texts{"0", "0", "0", "x9", ""}));
}

TEST_F(ScreenPanelTest, FailuresShowTheirBannerAndBuildNothing) {
    open();
    transport->failLast(kit::Error::timedOut());
    drain();
    EXPECT_EQ(driver.banner().text, "网络异常");
    EXPECT_EQ(panel->tableView, nullptr);
}

// Cancelling through the panel's own client also ends the request without a reply, but unlike a
// timeout it raises no banner.
TEST_F(ScreenPanelTest, ACancelledRequestShowsNothing) {
    open();
    panel->client()->cancel();
    drain();
    EXPECT_FALSE(driver.banner().visible);
    EXPECT_EQ(panel->tableView, nullptr);
}

TEST_F(ScreenPanelTest, WithoutNetworkSaysSo) {
    // Must come before open(), because the panel sends its request while opening. openWith() would
    // not do here, as it insists on a sent request.
    kit::Reachability::setNetworkAvailable(false);
    open();
    EXPECT_EQ(transport->count(), 0u);
    EXPECT_EQ(driver.banner().text, "无可用网络");
    EXPECT_EQ(panel->tableView, nullptr);
}

TEST_F(ScreenPanelTest, TheMarginGrowsOnTheLargerPhones) {
    struct Case {
        const char* device;  // nullptr: no device name known
        double margin;
    };
    const Case cases[] = {
        {nullptr, 60}, {"iPhone 5s", 60}, {"iPhone 6", 80}, {"iPhone6 Plus", 90}, {"iPhone 6 Plus", 60}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.device ? c.device : "(none)");
        nextCase();
        // Stays empty when the case has no name, so the panel must also cope with an unset
        // deviceString and keep the margin of 60.
        std::function<std::string()> device;
        if (c.device) device = [name = std::string(c.device)] { return name; };
        openWith(productsReply(1), device);
        const double m = c.margin;
        EXPECT_EQ(panel->leftMargin, m);
        const double width = mainScreenSize().width;
        const double height = panel->view()->bounds().height();
        // On a screen 375 wide with a margin of 60 the table is 315 wide, with 64 left free above
        // it and 44 below for the button bar. The buttons and the check box move with the margin
        // too: here to x = 98, 208 and 285.
        EXPECT_EQ(table()->frame(), kit::Rect(m, 64, width - m, height - 44 - 64));
        EXPECT_EQ(panel->emptyBtn->frame(), kit::Rect(m + 38, 3, 90, 25));
        EXPECT_EQ(panel->SureBtn->frame(), kit::Rect(m + 148, 3, 90, 25));
        EXPECT_EQ(panel->SureBtn->superview()->frame(), kit::Rect(0, height - 44, width - m, 44));
        EXPECT_EQ(boxIn(*option(0, 1))->frame(), kit::Rect(width - m - 30, 5, 40, 40));
    }
}

}  // namespace
}  // namespace screen_view_one_controller_test
}  // namespace mw
