#include <gtest/gtest.h>

#include <iostream>
#include <map>
#include <optional>
#include <set>
#include <string>

#include "client_screens.h"
#include "front_end_fixture.h"
#include "kit/ui/application.h"
#include "painted_colour.h"
#include "screen/base_navigation_vc.h"
#include "screen_gallery.h"
#include "screen_state.h"

namespace frontend {
namespace gallery_status_bar_test {
namespace {

using testing::PaintedColour;

// Below this the status bar's text is not told apart from what the page
// paints behind it (white on white is 1).
constexpr double kLeastContrast = 1.5;

// The screens whose status bar lies over a picture, whose colours the page's
// grey stand-in does not show: the sweep cannot judge them, and names them
// here so that it judges every other screen.
const std::map<std::string, std::string>& overPictures() {
    static const std::map<std::string, std::string> screens = {
        {"GuideViewController", "the guide's full-screen introduction pictures"},
    };
    return screens;
}

// How the status bar reads over what lies behind it, as the page draws both:
// the least contrast of its text along it, or why it cannot be judged.
struct StatusBarReading {
    bool hidden = false;
    bool overPicture = false;
    double contrast = 21;
    std::string behind;
};

StatusBarReading readStatusBar() {
    auto& app = kit::Application::shared();
    StatusBarReading reading;
    if (app.isStatusBarHidden()) {
        reading.hidden = true;
        return reading;
    }
    const kit::Color text = app.statusBarStyle() == kit::StatusBarStyle::LightContent
                                ? kit::Color::whiteColor()
                                : kit::Color::blackColor();
    const double width = app.mainScreenSize().width;
    // Its network text, its clock and its battery.
    for (const double x : {20.0, width / 2, width - 20}) {
        const auto painted = PaintedColour::at({x, kit::Application::statusBarHeight / 2});
        if (painted.picture) reading.overPicture = true;
        const double contrast = PaintedColour::contrast(text, painted.colour);
        if (contrast < reading.contrast) {
            reading.contrast = contrast;
            reading.behind = std::string(text == kit::Color::whiteColor() ? "white" : "black") + " text on " +
                             PaintedColour::describe(painted.colour) + " of a " + painted.by;
        }
    }
    return reading;
}

class GalleryStatusBarTest : public testing::FrontEndTest {
  protected:
    GalleryStatusBarTest() { registerClientScreens(gallery); }
    ScreenGallery gallery;
};

// Every screen of the gallery, opened over Home one after the other (so over
// whatever look the screens before it left on Home's bar), shows a status bar
// whose text reads on what lies behind it, and so does Home once it is
// closed. The sweep judges every screen but those the table above names.
TEST_F(GalleryStatusBarTest, EveryScreenShowsAStatusBarThatReads) {
    ASSERT_EQ(screenClass(), "HomeViewController");
    int judged = 0;
    int must = 0;
    for (const auto& each : gallery.entries()) {
        const auto picture = overPictures().find(each.name);
        if (picture == overPictures().end()) ++must;
        ASSERT_TRUE(gallery.open(each.name)["ok"]) << each.name;
        advance(1);
        const StatusBarReading shown = readStatusBar();
        if (picture != overPictures().end()) {
            EXPECT_TRUE(shown.overPicture)
                << each.name << " is listed with its status bar over " << picture->second
                << ", yet it lies over no picture: take it off the list";
        } else if (shown.overPicture) {
            ADD_FAILURE() << each.name << ": its status bar lies over a picture the sweep cannot judge";
        } else {
            ++judged;
            EXPECT_GE(shown.contrast, kLeastContrast) << each.name << ": " << shown.behind;
        }
        ASSERT_TRUE(gallery.closeLast()["ok"]) << each.name;
        advance(1);
        const StatusBarReading home = readStatusBar();
        EXPECT_FALSE(home.hidden || home.overPicture) << "Home after " << each.name;
        EXPECT_GE(home.contrast, kLeastContrast) << "Home after " << each.name << ": " << home.behind;
    }
    EXPECT_EQ(judged, must) << "the sweep judged the status bar of fewer screens than it must";
    std::cout << "Status bar: judged on " << judged << " of the " << must << " screens it must judge\n";
}

// A screen that is the root of a container of its own, one that lays no
// strip of its own over the status bar, and puts its blue on the bar shows
// that blue up to the top of the screen: no strip of another look stays
// above it. The sweep judges every gallery screen that shows so, and must
// judge these, the blue ones built as such roots.
TEST_F(GalleryStatusBarTest, ABlueRootShowsItsBlueBehindTheStatusBar) {
    const std::set<std::string> mustJudge = {"TransferViewController", "LoanViewController",
                                             "InformationViewController", "JoinVipViewController"};
    const kit::Color blue = kit::Color::rgb(58, 164, 249);
    std::set<std::string> judged;
    for (const auto& each : gallery.entries()) {
        ASSERT_TRUE(gallery.open(each.name)["ok"]) << each.name;
        advance(1);
        const auto navigation = showingNavigation(window()->rootViewController()->topPresentedController());
        const bool blueRoot =
            navigation && !std::dynamic_pointer_cast<mw::BaseNavigationVC>(navigation) &&
            !navigation->navigationBar()->hidden && navigation->navigationBar()->barTintColor == blue &&
            ScreenState::visibleScreenClass(*navigation->viewControllers().front()) == each.name;
        if (blueRoot) {
            judged.insert(each.name);
            const auto behind = PaintedColour::at({kit::Application::shared().mainScreenSize().width / 2,
                                                   kit::Application::statusBarHeight / 2});
            EXPECT_TRUE(behind.colour == blue)
                << each.name << ": the status bar lies over " << PaintedColour::describe(behind.colour)
                << " of a " << behind.by;
        }
        ASSERT_TRUE(gallery.closeLast()["ok"]) << each.name;
        advance(1);
    }
    for (const auto& name : mustJudge) {
        EXPECT_EQ(judged.count(name), 1u) << name << " did not show as the blue root of its container";
    }
    std::cout << "Blue roots: judged " << judged.size() << " screens\n";
}

// Whether a bar's colour is a blue: its blue well above its red and green.
bool isBlue(const kit::Color& colour) {
    return colour.blue > colour.red + 0.2 && colour.blue > colour.green;
}

// The blue-bar screens over whose bar, at the top of the screen, the bar of
// another screen lies: the sweep checks that it does, and what lies there.
const std::map<std::string, std::string>& underAnotherBar() {
    static const std::map<std::string, std::string> screens = {
        {"ScreenViewController", "the audit filter panel's green bar, over the audit list's blue one"},
    };
    return screens;
}

// However a screen is opened (pushed over Home, presented in a container of
// its own, or as the root of one), when the bar that shows over it is blue,
// that blue shows up behind the status bar: no strip of the containers' red
// or any other colour lies between. The sweep must reach every blue-bar
// screen of the gallery, opened one after the other over Home (a blue page's
// look stays on Home's bar for the screens after it): the ones the client
// pushes over Home's white bar among them.
TEST_F(GalleryStatusBarTest, NoOtherColourLiesAboveABlueBar) {
    // The blue-bar screens of the gallery, opened in its order.
    constexpr std::size_t kBlueBarScreens = 183;
    const std::set<std::string> mustJudge = {
        "PartnersViewController", "CreditLevelViewController", "CreditRulesViewController",
        "CollectionFinancialDetailsViewController", "FullScaleViewController"};
    std::set<std::string> judged;
    const kit::Point statusBar{kit::Application::shared().mainScreenSize().width / 2,
                               kit::Application::statusBarHeight / 2};
    for (const auto& each : gallery.entries()) {
        ASSERT_TRUE(gallery.open(each.name)["ok"]) << each.name;
        advance(1);
        const auto navigation = showingNavigation(window()->rootViewController()->topPresentedController());
        const auto bar = navigation ? navigation->navigationBar() : nullptr;
        if (bar && !bar->hidden && bar->barTintColor && isBlue(*bar->barTintColor) &&
            bar->convertRect(bar->bounds(), nullptr).y() == kit::Application::statusBarHeight) {
            judged.insert(each.name);
            const auto behind = PaintedColour::at(statusBar);
            const auto other = underAnotherBar().find(each.name);
            if (other != underAnotherBar().end()) {
                EXPECT_TRUE(behind.colour != *bar->barTintColor && behind.by == "UINavigationBar")
                    << each.name << " is listed under " << other->second
                    << ", yet its own bar's colour shows: take it off the list";
            } else {
                EXPECT_TRUE(behind.colour == *bar->barTintColor)
                    << each.name << ": over its bar of " << PaintedColour::describe(*bar->barTintColor)
                    << " the status bar lies over " << PaintedColour::describe(behind.colour) << " of a "
                    << behind.by;
            }
        }
        ASSERT_TRUE(gallery.closeLast()["ok"]) << each.name;
        advance(1);
    }
    for (const auto& name : mustJudge) EXPECT_EQ(judged.count(name), 1u) << name << " showed no blue bar";
    EXPECT_GE(judged.size(), kBlueBarScreens) << "the sweep reached fewer blue-bar screens than it must";
    std::cout << "Blue bars: judged " << judged.size() << " of the " << kBlueBarScreens
              << " screens the sweep must reach\n";
}

}  // namespace
}  // namespace gallery_status_bar_test
}  // namespace frontend
