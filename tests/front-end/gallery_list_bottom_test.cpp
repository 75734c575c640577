#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <iostream>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "client_screens.h"
#include "front_end_fixture.h"
#include "kit/testing/driver.h"
#include "kit/ui/application.h"
#include "kit/ui/tab_bar.h"
#include "kit/ui/table_view.h"
#include "painted_colour.h"
#include "screen/main_screen.h"
#include "screen_gallery.h"

namespace frontend {
namespace gallery_list_bottom_test {
namespace {

using testing::PaintedColour;

// The screens whose list, as opened, stops short of the bottom of the page:
// the sweep looks at what shows below each of them, and fails on a screen
// it finds so and this table leaves out (place it here).
const std::set<std::string>& listsEndingInThePage() {
    static const std::set<std::string> screens = {
        "InvestmentViewController",
        "TransferViewController",
        "ActiveChannelVC",
        "MoreViewController",
        "BorrowingDetailsViewController",
        "TenderRecordsViewController",
        "HomeListViewHost",
        "FundRecordViewController",
        "FinancialBillsViewController",
        "BorrowingBillViewController",
        "AccuontSafeViewController",
        "MembershipDetailsViewController",
        "AuditingDebtViewController",
        "WaitConfirmedViewController",
        "TranferFailureViewController",
        "AssigneeDebtFailureViewController",
        "TranferSuccessedViewController",
        "AssigneeSuccessedViewController",
        "TranferNoPassViewController",
        "AssigneeingDebtViewController",
        "TranferingDebtViewController",
        "DirectionalTransferViewController",
        "ConfirmedViewController",
        "LiteratureAuditViewController",
        "LiteratureAuditViewController-container",
        "AuditSubjectViewController",
        "ApplyRecordDetailsViewController",
        "ApplyRecordDetailsViewController-large",
        "ApplyOverBorrowViewController",
        "SettingViewController",
        "MoreHelpViewController",
    };
    return screens;
}

// The screens whose page colour shows in a block below their list because
// their design leaves it so: nothing is laid where their table stops short.
const std::map<std::string, std::string>& blocksByDesign() {
    static const std::map<std::string, std::string> screens = {
        {"FinancialBillsViewController",
         "the lender's bills: a red page under a table 104 pt shorter than it, with nothing below the table"},
        {"BorrowingBillViewController",
         "the borrower's bills: a green page under a table 104 pt shorter than it, with nothing below the "
         "table"},
    };
    return screens;
}

// Two colours a person tells apart: a channel 10 % or more away.
bool toldApart(const kit::Color& one, const kit::Color& other) {
    return std::max({std::abs(one.red - other.red), std::abs(one.green - other.green),
                     std::abs(one.blue - other.blue)}) >= 0.1;
}

bool shownOnScreen(std::shared_ptr<kit::View> view) {
    for (; view; view = view->superview()) {
        if (view->hidden || view->alpha <= 0) return false;
    }
    return true;
}

// A block of the page's own colour below a list: across the list's width, at
// the middle of the strip between the list's bottom and the page's (within
// the screen), the page itself paints, in a colour told apart from the one
// the list shows at its bottom edge. Answers what was seen, or nothing.
std::optional<std::string> pageBlockBelow(const kit::TableView& list, const kit::View& page,
                                          const kit::Rect& strip) {
    const auto pagePath = PaintedColour::pathOf(page);
    const kit::Rect shown = list.convertRect(list.bounds(), nullptr);
    std::string seen;
    for (const double share : {0.1, 0.5, 0.9}) {
        const double x = shown.x() + shown.width() * share;
        const auto below = PaintedColour::at({x, strip.midY()});
        const auto edge = PaintedColour::at({x, shown.maxY() - 0.5});
        if (below.path != pagePath || !toldApart(below.colour, edge.colour)) return std::nullopt;
        seen = "a block of the page's " + PaintedColour::describe(below.colour) + ", " +
               std::to_string(static_cast<int>(strip.height())) + " pt high, below a list showing " +
               PaintedColour::describe(edge.colour) + " at its bottom";
    }
    return seen;
}

class GalleryListBottomTest : public testing::FrontEndTest {
  protected:
    GalleryListBottomTest() { registerClientScreens(gallery); }
    ScreenGallery gallery;
};

// Every screen of the gallery as opened: where a list stops short of the
// bottom of the page, the page's own colour does not show below it as a
// block of another colour, unless the screen's design leaves it so.
TEST_F(GalleryListBottomTest, NoPageColourShowsInABlockBelowAList) {
    const double screenHeight = mw::mainScreenSize().height;
    std::set<std::string> reached;
    for (const auto& each : gallery.entries()) {
        ASSERT_TRUE(gallery.open(each.name)["ok"]) << each.name;
        advance(1);
        const auto page = testing::visibleScreen(window()->rootViewController())->view();
        const kit::Rect pageShown = page->convertRect(page->bounds(), nullptr);
        const double bottom = std::min(pageShown.maxY(), screenHeight);
        const auto byDesign = blocksByDesign().find(each.name);
        bool blockSeen = false;
        for (const auto& list : kit::testing::Driver(page).findAll<kit::TableView>()) {
            if (!shownOnScreen(list)) continue;
            const kit::Rect shown = list->convertRect(list->bounds(), nullptr);
            if (bottom - shown.maxY() < 1) continue;
            reached.insert(each.name);
            const kit::Rect strip(shown.x(), shown.maxY(), shown.width(), bottom - shown.maxY());
            const auto block = pageBlockBelow(*list, *page, strip);
            if (!block) continue;
            blockSeen = true;
            if (byDesign == blocksByDesign().end()) ADD_FAILURE() << each.name << ": " << *block;
        }
        if (byDesign != blocksByDesign().end()) {
            EXPECT_TRUE(blockSeen) << each.name << " is listed as showing its page below its list ("
                                   << byDesign->second << "), yet it does not: take it off the list";
        }
        ASSERT_TRUE(gallery.closeLast()["ok"]) << each.name;
        advance(1);
    }
    for (const auto& [name, why] : blocksByDesign()) {
        EXPECT_TRUE(listsEndingInThePage().count(name))
            << name << " (" << why << ") is not placed in the table";
    }
    for (const auto& name : listsEndingInThePage()) {
        EXPECT_TRUE(reached.count(name)) << name << ": the sweep found no list stopping short of its page";
    }
    for (const auto& name : reached) {
        EXPECT_TRUE(listsEndingInThePage().count(name))
            << name << " has a list stopping short of its page that the table does not place";
    }
    std::cout << "List bottoms: looked below the lists of " << reached.size() << " of the "
              << listsEndingInThePage().size() << " screens the table places\n";
}

// The screens whose list, as opened, ends a tab bar's height above the
// screen's bottom (sized for one, or laid in what a shown tab bar leaves):
// the sweep below must reach each, and places each it finds here.
const std::set<std::string>& listsEndingAtATabBar() {
    static const std::set<std::string> screens = {
        "AccountInfoViewController",
        "ActiveChannelVC",
        "AddBankVCardViewController",
        "AuthoriseNameVC",
        "BankInfoVC",
        "BorrowListViewController",
        "CompanyIntroduceVC",
        "CompanyNewsVC",
        "ExtensionMemberViewController",
        "InvestmentListViewController",
        "InvestmentViewController",
        "MailViewController",
        "ManagerIntroduceVC",
        "MoreViewController",
        "NewestDynamicViewController",
        "RepaymentHistoricalViewController",
        "TransferViewController",
        "bankNameViewController",
    };
    return screens;
}

bool tabBarCovers(const std::shared_ptr<kit::View>& root, const kit::Rect& strip) {
    for (const auto& bar : kit::testing::Driver(root).findAll<kit::TabBar>()) {
        if (!shownOnScreen(bar)) continue;
        const kit::Rect shown = bar->convertRect(bar->bounds(), nullptr);
        if (std::abs(shown.y() - strip.y()) < 1 && shown.maxY() >= strip.maxY() - 1) return true;
    }
    return false;
}

// A list sized to end where a tab bar begins has one there as opened, so
// its last card is not cut off above an empty band.
TEST_F(GalleryListBottomTest, AListSizedForATabBarEndsAtAShownOne) {
    const double screenHeight = mw::mainScreenSize().height;
    constexpr double kTabBarHeight = 49;
    std::set<std::string> reached;
    for (const auto& each : gallery.entries()) {
        ASSERT_TRUE(gallery.open(each.name)["ok"]) << each.name;
        advance(1);
        const auto page = testing::visibleScreen(window()->rootViewController())->view();
        for (const auto& list : kit::testing::Driver(page).findAll<kit::TableView>()) {
            if (!shownOnScreen(list)) continue;
            const kit::Rect shown = list->convertRect(list->bounds(), nullptr);
            if (std::abs(screenHeight - kTabBarHeight - shown.maxY()) >= 1) continue;
            reached.insert(each.name);
            EXPECT_TRUE(tabBarCovers(window(), kit::Rect(0, shown.maxY(), shown.width(), kTabBarHeight)))
                << each.name << ": its list ends " << kTabBarHeight
                << " pt above the screen's bottom, where no tab bar shows";
        }
        ASSERT_TRUE(gallery.closeLast()["ok"]) << each.name;
        advance(1);
    }
    EXPECT_EQ(reached, listsEndingAtATabBar());
    std::cout << "Lists ending at a tab bar: " << reached.size() << " of the "
              << listsEndingAtATabBar().size() << " screens the table places\n";
}

}  // namespace
}  // namespace gallery_list_bottom_test
}  // namespace frontend
