/*
 * Drives the member details page and the favourite loans list inside an app window, and checks how
 * loan samples are read from JSON. The fixture gives each test a navigation stack with a plain
 * root; open() pushes a page on it, and taps then lead to further pages or back. Application,
 * banner, HUD and image loader are shared by the process, so the fixture clears them around each
 * test, and the test that redirects the bundle's resource path puts it back itself. The inherited
 * transport counts requests, while the image loader's records tell which address a picture view
 * was given.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "account/borrow_list_view_controller.h"
#include "account/investment_list_view_controller.h"
#include "account/membership_details_view_controller.h"
#include "account/newest_dynamic_view_controller.h"
#include "account/other_attention_user_view_controller.h"
#include "app/app_delegate.h"
#include "calculator/interestcalculator_view_controller.h"
#include "home/investment_table_view_cell.h"
#include "invest/borrowing_details_view_controller.h"
#include "kit/foundation/bundle.h"
#include "kit/testing/driver.h"
#include "kit/ui/application.h"
#include "kit/ui/navigation_bar.h"
#include "kit/ui/navigation_item.h"
#include "kit/ui/window.h"
#include "kit/widgets/banner.h"
#include "kit/widgets/image_loader.h"
#include "screen/base_navigation_vc.h"
#include "screen/color_tools.h"
#include "screen/hud_manager.h"
#include "src/net/net_fixture.h"

namespace mw {
namespace membership_details_test {
namespace {

using Json = kit::Json;

// A screen pushed onto a navigation stack whose root stands for the page that
// opened it.
class MemberScreensTest : public testing::NetTestCase {
  protected:
    // The resets come before any page is opened, so image records and application state belong to
    // the current test. Size and delegate are set before the window gets its root, because the
    // frames expected below hold for a screen 375 points wide.
    MemberScreensTest() {
        kit::Application::shared().reset();
        kit::Application::shared().setMainScreenSize({375, 667});
        kit::Application::shared().setDelegate(kit::make<AppDelegate>());
        kit::ImageLoader::reset();
        window->setRootViewController(navigation);
        window->makeKeyAndVisible();
    }
    // Window and navigation are still alive here, since members are destroyed after the destructor
    // body. The objects cleared outlive the test, and a banner or an image record left behind
    // could be taken for the next test's own.
    ~MemberScreensTest() override {
        kit::Banner::shared()->dismiss();
        HUDManager::reset();
        kit::ImageLoader::reset();
        kit::Application::shared().reset();
    }

    // The push is not animated, so an animated flag seen later belongs to the tap under test. The
    // driver is advanced once before the page is handed out.
    template <class Page>
    std::shared_ptr<Page> open() {
        auto page = kit::make<Page>();
        navigation->pushViewController(page, false);
        driver.advance(1);
        return page;
    }
    // Looks only below the given root. The cast makes a match that is not a label come back as
    // null, like no match at all, so one null check covers both.
    std::shared_ptr<kit::Label> labelWithText(const std::shared_ptr<kit::View>& root,
                                              const std::string& text) {
        return std::dynamic_pointer_cast<kit::Label>(kit::testing::Driver(root).findByText(text));
    }
    // The count check makes sure that the view tapped is the only one on the left of the bar. A
    // failed ASSERT returns from this helper alone; the calling test goes on, so it checks the top
    // page afterwards.
    void tapBack() {
        const auto items = navigation->navigationBar()->leftItemViews();
        ASSERT_EQ(items.size(), 1u);
        ASSERT_TRUE(driver.tap(items[0]));
    }

    std::shared_ptr<kit::Window> window = kit::make<kit::Window>();
    // Declared before navigation because that member's initialiser uses it as the root. Tests
    // compare the top page with it to see that back went the whole way.
    std::shared_ptr<kit::ViewController> opener = kit::make<kit::ViewController>();
    std::shared_ptr<BaseNavigationVC> navigation = kit::make<BaseNavigationVC>(opener);
    kit::testing::Driver driver;
};

// ---- The member details

TEST_F(MemberScreensTest, MemberPageShowsTheSampleMemberRightUnderTheBarWithoutAskingTheServer) {
    const auto page = open<MembershipDetailsViewController>();
    const auto& bar = navigation->navigationBar();
    EXPECT_EQ(bar->displayedTitle(), "会员详情");
    EXPECT_EQ(bar->barTintColor, kit::Color::rgb(58, 164, 249));
    EXPECT_EQ(page->view()->backgroundColor, kit::Color::rgb(245, 245, 245));
    // Read right after opening: the member shown is sample data, so building the page must not
    // have sent a request.
    EXPECT_EQ(transport->count(), 0u);

    // The header starts where the bar ends, on screen.
    const kit::Rect header = page->headerView->convertRect(page->headerView->bounds(), nullptr);
    EXPECT_EQ(header.minY(), bar->frame().maxY());
    EXPECT_EQ(page->headerView->frame(), kit::Rect(0, 64, 375, 180));
    EXPECT_EQ(page->headerView->backgroundColor, kit::Color::whiteColor());

    // The sample avatar comes from the server the app talks to, never from
    // another host.
    const auto avatar = kit::ImageLoader::record(*page->avatarView);
    // The record is tested before it is dereferenced; without this stop, a view that was given no
    // picture would break the next line instead of failing cleanly.
    ASSERT_TRUE(avatar);
    EXPECT_EQ(avatar->url, "http://server.test/images/avatar.png");
    EXPECT_EQ(page->avatarView->frame(), kit::Rect(10, 10, 60, 60));
    // Half of the 60-point side, which together with clipping to bounds turns the square picture
    // into a circle.
    EXPECT_EQ(page->avatarView->layer.cornerRadius, 30);
    EXPECT_TRUE(page->avatarView->clipsToBounds);

    EXPECT_EQ(page->attentionBtn->titleForState(kit::ControlState::Normal), "+加关注");
    EXPECT_EQ(page->attentionBtn->frame(), kit::Rect(10, 75, 60, 20));
    EXPECT_EQ(page->attentionBtn->backgroundColor, ColorTools::colorWithHexString("#18b15f"));

    struct Line {
        const char* caption;
        const char* value;
        kit::Rect valueFrame;
        double valueSize;
    };
    const Line lines[] = {
        {"注册时间:", "2014-6-6", {145, 45, 120, 25}, 14},
        {"籍贯:", "广东 深圳", {120, 70, 120, 25}, 14},
        {"居住地:", "深圳宝安", {130, 95, 120, 25}, 14},
        {"最近登录:", "2014-6-10 15:15:15", {145, 120, 200, 25}, 14},
        {"个人统计:", "10条借款记录,79条投标记录", {145, 145, 200, 25}, 13},
    };
    for (std::size_t i = 0; i < std::size(lines); ++i) {
        const Line& line = lines[i];
        SCOPED_TRACE(line.caption);
        // Both labels are found by their text, so a changed caption or value shows up here as a
        // missing label and ends the test.
        const auto caption = labelWithText(page->headerView, line.caption);
        ASSERT_NE(caption, nullptr);
        // The captions share one column and step down by 25: the fifth line, with i = 4, lies at
        // 45 + 100 = 145, the same y as its value. Only the x of the values differs from line to
        // line.
        EXPECT_EQ(caption->frame(), kit::Rect(80, 45 + 25.0 * static_cast<double>(i), 120, 25));
        EXPECT_EQ(caption->textColor, kit::Color::darkGrayColor());
        const auto value = labelWithText(page->headerView, line.value);
        ASSERT_NE(value, nullptr);
        EXPECT_EQ(value->frame(), line.valueFrame);
        EXPECT_EQ(value->font(), kit::Font::boldSystemFont(line.valueSize));
        EXPECT_EQ(value->textColor, kit::Color::lightGrayColor());
    }
}

TEST_F(MemberScreensTest, BadgeAndButtonsFollowTheNicknamesMeasuredWidth) {
    const auto page = open<MembershipDetailsViewController>();
    EXPECT_EQ(page->nicknameLabel->text(), "理财达人");
    EXPECT_EQ(page->nicknameLabel->font(), kit::Font::systemFont(16));
    EXPECT_EQ(page->nicknameLabel->textColor, ColorTools::colorWithHexString("#436EEE"));
    // Four full-width characters at 16 points: 64 wide, so the text ends at 144.
    EXPECT_EQ(page->levelView->frame(), kit::Rect(159, 15, 35, 20));
    ASSERT_NE(page->levelView->image, nullptr);
    EXPECT_EQ(page->levelView->image->name(), "level_aa");
    // The positions form a chain from the nickname: the badge starts 15 after the text, at 159,
    // and is 35 wide, so it ends at 194; 10 more gives 204. This button ends at 234, and 10 more
    // gives 244 for the mail button.
    EXPECT_EQ(page->reportBtn->frame(), kit::Rect(204, 10, 30, 30));
    EXPECT_EQ(page->mailBtn->frame(), kit::Rect(244, 10, 30, 30));
    for (const auto& [button, image] :
         {std::pair{page->reportBtn, "loan_report"}, {page->mailBtn, "Loan_mail"}}) {
        // Both states must carry the same picture, so a button that becomes selected looks no
        // different.
        for (const auto state : {kit::ControlState::Normal, kit::ControlState::Selected}) {
            ASSERT_NE(button->imageForState(state), nullptr);
            EXPECT_EQ(button->imageForState(state)->name(), image);
        }
    }
}

TEST_F(MemberScreensTest, MemberPagesButtonsChangeNothing) {
    const auto page = open<MembershipDetailsViewController>();
    // Layout still pending could run after the first tap and show up as a difference between the
    // dumps, so it is finished before the first one is taken.
    for (const auto& button : {page->attentionBtn, page->reportBtn, page->mailBtn}) button->layoutIfNeeded();
    const Json before = driver.dumpViews();
    for (const auto& button : {page->attentionBtn, page->reportBtn, page->mailBtn}) {
        ASSERT_TRUE(driver.tap(button));
        driver.advance(1);
    }
    // Compares the whole dump instead of chosen fields, so a change in anything it records fails
    // the test, whichever button caused it.
    EXPECT_EQ(driver.dumpViews(), before);
    EXPECT_EQ(navigation->topViewController(), page);
    EXPECT_EQ(transport->count(), 0u);
    EXPECT_FALSE(driver.banner().visible);
}

TEST_F(MemberScreensTest, EachMenuRowPushesItsListAndBackReturnsWithoutAnimation) {
    struct Case {
        const char* title;
        const char* barTitle;
        std::function<bool(const std::shared_ptr<kit::ViewController>&)> isExpected;
    };
    // The argument is a null pointer used only for its type and never dereferenced. The lambda
    // that comes back tests by dynamic cast, so a class derived from the expected page would pass
    // too.
    const auto kindOf = [](auto* prototype) {
        return [](const std::shared_ptr<kit::ViewController>& screen) {
            return std::dynamic_pointer_cast<std::remove_pointer_t<decltype(prototype)>>(screen) != nullptr;
        };
    };
    // The order has to follow the table's sections, because the loop picks a case by section
    // number. Menu title and bar title are kept apart since they differ in the first and third
    // rows.
    const Case cases[] = {
        {"最近动态", "最新动态", kindOf(static_cast<NewestDynamicViewController*>(nullptr))},
        {"关注用户", "关注用户", kindOf(static_cast<OtherAttentionUserViewController*>(nullptr))},
        {"借款列表", "我收藏的借款", kindOf(static_cast<BorrowListViewController*>(nullptr))},
        {"投资列表", "投资列表", kindOf(static_cast<InvestmentListViewController*>(nullptr))},
    };
    const auto page = open<MembershipDetailsViewController>();
    const auto table = page->ListView;
    ASSERT_NE(table, nullptr);
    // The header covers y 64 to 244, so the table starts 4 points below it. Its four rows take 4 *
    // 49 = 196 points, which fit in the height of 300 without scrolling.
    EXPECT_EQ(table->frame(), kit::Rect(0, 248, 375, 300));
    EXPECT_FALSE(table->scrollEnabled);
    table->layoutIfNeeded();
    // Ends the test on any other count, before the loop asks for sections that may not exist.
    ASSERT_EQ(table->numberOfSections(), 4);
    for (int section = 0; section < 4; ++section) {
        const Case& c = cases[section];
        SCOPED_TRACE(c.title);
        EXPECT_EQ(table->numberOfRowsInSection(section), 1);
        // The step of 49 is the 45-point row plus 4 points of spacing, 2 of them above the row:
        // section 3 starts at 3 * 49 + 2 = 149.
        EXPECT_EQ(table->rectForRowAtIndexPath({section, 0}), kit::Rect(0, section * 49.0 + 2, 375, 45));
        const auto cell = table->cellForRowAtIndexPath({section, 0});
        ASSERT_NE(cell, nullptr);
        EXPECT_EQ(cell->textLabel()->text(), c.title);
        EXPECT_EQ(cell->accessoryType, kit::TableViewCellAccessoryType::DisclosureIndicator);

        // Null on the first visit, so the comparison below then only shows that some page is on
        // top. On the second visit it still owns the first screen, which keeps that address from
        // being reused and makes unequal pointers proof of a new object.
        std::shared_ptr<kit::ViewController> first;
        for (int visit = 0; visit < 2; ++visit) {
            ASSERT_TRUE(driver.tapRow(table, 0, section));
            // Read before time advances and before the pop at the end of the turn, so the flag
            // describes the push made by this tap.
            EXPECT_TRUE(navigation->lastOperationAnimated());
            driver.advance(1);
            EXPECT_FALSE(table->indexPathForSelectedRow());
            const auto pushed = navigation->topViewController();
            EXPECT_TRUE(c.isExpected(pushed));
            EXPECT_EQ(navigation->navigationBar()->displayedTitle(), c.barTitle);
            // A new screen every time.
            EXPECT_NE(pushed, first);
            first = pushed;
            // A list that needs a user asks for a login: the prompt lies over
            // everything until it is turned down.
            while (driver.topAlert()) {
                // A prompt without this button ends the test here, so the loop cannot go round for
                // ever on an alert it is unable to close.
                ASSERT_TRUE(driver.tapAlertButton("取消"));
            }
            navigation->popToViewController(page, false);
            driver.advance(1);
            // A banner raised by one list must not be left over the menu when the next row is
            // tapped.
            kit::Banner::shared()->dismiss();
        }
    }
    // The member page is on top again after the last pop, so this tap leaves the member page
    // itself.
    tapBack();
    EXPECT_FALSE(navigation->lastOperationAnimated());
    driver.advance(1);
    EXPECT_EQ(navigation->topViewController(), opener);
}

// ---- The favourite loans

TEST_F(MemberScreensTest, FavouriteLoansShowTheBundledSamplesInTheBidRows) {
    const auto page = open<BorrowListViewController>();
    EXPECT_EQ(navigation->navigationBar()->displayedTitle(), "我收藏的借款");
    EXPECT_EQ(page->view()->backgroundColor, kit::Color::rgb(245, 245, 245));
    EXPECT_EQ(transport->count(), 0u);
    // An ASSERT because the lines below index into the array; fewer entries would make them read
    // past its end.
    ASSERT_EQ(page->dataArrays.size(), 3u);
    const Investment& first = *page->dataArrays[0];
    // Read in double precision: the sample's 33.3 stays 33.3.
    EXPECT_EQ(first.progress, 33.3);
    // The fraction has to survive reading: an amount kept as a whole number would give 20000 here.
    EXPECT_EQ(page->dataArrays[1]->amount, 20000.5);
    EXPECT_EQ(page->dataArrays[1]->rate, 10.8);
    EXPECT_EQ(first.borrowId, "");
    EXPECT_EQ(first.unitstr, "");

    const auto table = page->tableView;
    EXPECT_EQ(table->style(), kit::TableViewStyle::Grouped);
    EXPECT_EQ(table->frame(), page->view()->bounds());
    table->layoutIfNeeded();
    ASSERT_EQ(table->numberOfSections(), 3);
    // Header 2, the whole bid row, footer 1.5.
    EXPECT_EQ(table->rectForRowAtIndexPath({0, 0}).minY(), 2);
    EXPECT_EQ(table->rectForRowAtIndexPath({0, 0}).height(), InvestmentTableViewCell::kRowHeight);
    // The second row follows the first header of 2, a full row, the footer of 1.5 and its own
    // header of 2, which puts it at the row height plus 5.5.
    EXPECT_EQ(table->rectForRowAtIndexPath({1, 0}).minY(), 2 + InvestmentTableViewCell::kRowHeight + 1.5 + 2);

    const auto cell =
        std::dynamic_pointer_cast<InvestmentTableViewCell>(table->cellForRowAtIndexPath({0, 0}));
    ASSERT_NE(cell, nullptr);
    // Subviews need their final frames before the calculator button's rectangle is converted into
    // the cell's coordinates below.
    cell->layoutIfNeeded();
    EXPECT_EQ(cell->reuseIdentifier(), "cate_cell");
    EXPECT_EQ(cell->titleLabel->text(), "个体商户经营周转借款");
    // The label shows whole percent only, while the loan behind it keeps 33.3.
    EXPECT_EQ(cell->progressLabel->text(), "33%");
    EXPECT_EQ(cell->amountLabelValue->text(), "￥50000");
    EXPECT_EQ(cell->rateLabelValue->text(), "12.5");
    // The sample pictures are the server's.
    const auto picture = kit::ImageLoader::record(*cell->showImageView);
    ASSERT_TRUE(picture);
    EXPECT_EQ(picture->url, "http://server.test/images/bid1.png");
    const auto level = kit::ImageLoader::record(*cell->LevelImageView);
    ASSERT_TRUE(level);
    EXPECT_EQ(level->url, "http://server.test/images/credit_level.png");
    // The whole row, its calculator button included, lies inside the row.
    const kit::Rect calculator =
        cell->calculatorView->convertRect(cell->calculatorView->bounds(), cell.get());
    EXPECT_LE(calculator.maxY(), cell->bounds().height());
}

TEST_F(MemberScreensTest, AnAbsentOrBrokenLoanListGivesAnEmptyTableAndNoMessage) {
    // The main bundle is shared by the process, so its path is remembered here and set back in
    // each turn of the loop.
    const auto previous = kit::Bundle::main().resourcePath();
    const auto folder = environment().sandboxRoot() / "bundle";
    std::filesystem::create_directories(folder);
    // An optional keeps a missing file apart from a file with content: nullopt writes nothing,
    // while "[]" writes a valid list without entries.
    struct Case {
        const char* name;
        std::optional<std::string> content;
    };
    const Case cases[] = {
        {"absent", std::nullopt},
        {"not JSON", "[{\"title\": "},
        {"not a list", R"({"title": "x"})"},
        {"empty", "[]"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Clears what the previous case wrote. Removing a file that does not exist is no error, so
        // the first case passes through here as well.
        std::filesystem::remove(folder / "investment_list.json");
        // The stream is a temporary and is closed at the end of this statement, so the content is
        // on disk before the page is opened.
        if (c.content) std::ofstream(folder / "investment_list.json") << *c.content;
        kit::Bundle::main().setResourcePath(folder);
        navigation->popToRootViewController(false);
        const auto page = open<BorrowListViewController>();
        // Put back as soon as the page is open, so the page must have read its list by then. The
        // checks that follow no longer depend on the redirected folder.
        kit::Bundle::main().setResourcePath(previous);
        EXPECT_TRUE(page->dataArrays.empty());
        page->tableView->layoutIfNeeded();
        EXPECT_EQ(page->tableView->numberOfSections(), 0);
        EXPECT_FALSE(driver.banner().visible);
        EXPECT_EQ(transport->count(), 0u);
    }
}

TEST_F(MemberScreensTest, ALoanSampleReadsTheSevenKeysAndNothingElse) {
    struct Case {
        const char* name;
        Json sample;
        const char* title;
        double progress;
        double amount;
        double rate;
        const char* time;
    };
    // Wrong kinds fall back to defaults instead of failing: an array or null gives 0 for a figure
    // and null gives an empty text, but true as a rate reads as 1. The extra id and period_unit
    // must leave borrowId and unitstr empty.
    const Case cases[] = {
        {"numbers",
         {{"title", "t"},
          {"imgurl", "/a.png"},
          {"level", "/l.png"},
          {"progress", 33.3},
          {"amount", 1000.5},
          {"rate", 12.35},
          {"time", "6"}},
         "t",
         33.3,
         1000.5,
         12.35,
         "6"},
        // Figures given as text read the same; a numeric term reads as its text.
        {"texts",
         {{"title", "t"}, {"progress", "33.3"}, {"amount", "1000.5"}, {"rate", "12.35"}, {"time", 6}},
         "t",
         33.3,
         1000.5,
         12.35,
         "6"},
        {"nulls and wrong kinds",
         {{"title", nullptr},
          {"progress", Json::array()},
          {"amount", nullptr},
          {"rate", true},
          {"time", nullptr},
          {"id", "2017"},
          {"period_unit", "-1"}},
         "",
         0,
         0,
         1,
         ""},
        {"nothing", Json::object(), "", 0, 0, 0, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Called on the class, without a page, so only the conversion is tested. Even an empty
        // object must give a loan, not null.
        const auto loan = BorrowListViewController::loanFromSample(kit::Value(c.sample));
        ASSERT_NE(loan, nullptr);
        EXPECT_EQ(loan->title, c.title);
        // Compared exactly, with no tolerance: 33.3 given as a number and "33.3" given as text
        // must both end up as the same double.
        EXPECT_EQ(loan->progress, c.progress);
        EXPECT_EQ(loan->amount, c.amount);
        EXPECT_EQ(loan->rate, c.rate);
        EXPECT_EQ(loan->time, c.time);
        EXPECT_EQ(loan->borrowId, "");
        EXPECT_EQ(loan->unitstr, "");
    }
    // Only the first case carries picture paths, so they are checked outside the loop. The loan
    // keeps them as given, without a server in front.
    const auto loan = BorrowListViewController::loanFromSample(kit::Value(cases[0].sample));
    EXPECT_EQ(loan->imgurl, "/a.png");
    EXPECT_EQ(loan->levelStr, "/l.png");
}

TEST_F(MemberScreensTest, EveryCalculatorButtonOpensAnEmptyCalculator) {
    const auto page = open<BorrowListViewController>();
    const auto table = page->tableView;
    table->layoutIfNeeded();
    // Owns the calculator of the last turn, so a new one cannot land at the same address and pass
    // for the old.
    std::shared_ptr<kit::ViewController> previous;
    // The first row comes up twice, so its button is also tapped after the table has scrolled away
    // and back. The pop at the start of each turn returns to the list, leaving opener, list and
    // calculator as the three pages counted at the end.
    for (const int section : {0, 2, 0}) {
        SCOPED_TRACE(section);
        navigation->popToViewController(page, false);
        driver.advance(1);
        // Taking off the 2-point header puts the section's top at the table's edge: for section 0
        // that is 2 - 2 = 0. The minimum keeps the last section from scrolling past the end of the
        // content.
        driver.scroll(table, {0, std::min(table->rectForRowAtIndexPath({section, 0}).minY() - 2,
                                          table->contentSize().height - table->bounds().height())});
        table->layoutIfNeeded();
        const auto cell =
            std::dynamic_pointer_cast<InvestmentTableViewCell>(table->cellForRowAtIndexPath({section, 0}));
        ASSERT_NE(cell, nullptr);
        ASSERT_TRUE(driver.tap(cell->calculatorView));
        EXPECT_TRUE(navigation->lastOperationAnimated());
        driver.advance(1);
        const auto calculator =
            std::dynamic_pointer_cast<InterestcalculatorViewController>(navigation->topViewController());
        ASSERT_NE(calculator, nullptr);
        EXPECT_NE(calculator, previous);
        previous = calculator;
        // The loan's rate and term are not handed over: the fields stay empty whichever row was
        // tapped.
        EXPECT_EQ(calculator->status, 0);
        EXPECT_EQ(calculator->bidAmout, "");
        EXPECT_EQ(calculator->apr, "");
        EXPECT_EQ(calculator->deadLine, "");
        EXPECT_TRUE(calculator->hidesBottomBarWhenPushed);
        // One calculator per tap, however often the row was drawn.
        EXPECT_EQ(navigation->viewControllers().size(), 3u);
    }
}

TEST_F(MemberScreensTest, ALoanRowOpensTheBidDetailWithItsFiguresButNoBid) {
    const auto page = open<BorrowListViewController>();
    const auto table = page->tableView;
    table->layoutIfNeeded();
    ASSERT_TRUE(driver.tapRow(table, 0, 0));
    EXPECT_TRUE(navigation->lastOperationAnimated());
    driver.advance(1);
    EXPECT_FALSE(table->indexPathForSelectedRow());
    const auto detail =
        std::dynamic_pointer_cast<BorrowingDetailsViewController>(navigation->topViewController());
    ASSERT_NE(detail, nullptr);
    // Title, progress, rate and term are those of the first bundled loan, so the tap passed on the
    // row's own figures.
    EXPECT_EQ(detail->titleString, "个体商户经营周转借款");
    EXPECT_EQ(detail->progressnum, 33.3);
    EXPECT_EQ(detail->rate, 12.5);
    EXPECT_EQ(detail->timeString, "6");
    EXPECT_EQ(detail->borrowModel, nullptr);
    EXPECT_TRUE(detail->hidesBottomBarWhenPushed);
    // No bid behind a sample: there is nothing to ask the server about.
    EXPECT_EQ(detail->borrowID, "");
    EXPECT_EQ(transport->count(), 0u);
    EXPECT_FALSE(driver.hud().shown);
    EXPECT_FALSE(driver.banner().visible);

    navigation->popToViewController(page, false);
    driver.advance(1);
    // The line above took off the detail page, so this tap leaves the loan list. That pop was not
    // animated either, so the top page checked at the end is what shows that the tap worked.
    tapBack();
    EXPECT_FALSE(navigation->lastOperationAnimated());
    driver.advance(1);
    EXPECT_EQ(navigation->topViewController(), opener);
}

}  // namespace
}  // namespace membership_details_test
}  // namespace mw
