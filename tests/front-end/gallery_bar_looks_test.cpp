#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "app/tab_view_controller.h"
#include "client_screens.h"
#include "common/bar_look.h"
#include "front_end_fixture.h"
#include "kit/testing/driver.h"
#include "kit/ui/label.h"
#include "kit/ui/navigation_bar.h"
#include "kit/ui/navigation_controller.h"
#include "kit/ui/tab_bar_controller.h"
#include "kit/widgets/side_menu_controller.h"
#include "screen_gallery.h"

namespace frontend {
namespace gallery_bar_looks_test {

using mw::BarLook;

// What the page draws behind a bar without a colour of its own.
const kit::Color kPlainBar = kit::Color::rgb(247, 247, 247);
// Below this a title is not told apart from its bar (white on white is 1).
constexpr double kLeastTitleContrast = 1.5;

double luminance(const kit::Color& colour) {
    auto linear = [](double value) {
        return value <= 0.03928 ? value / 12.92 : std::pow((value + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * linear(colour.red) + 0.7152 * linear(colour.green) + 0.0722 * linear(colour.blue);
}

double contrast(const kit::Color& one, const kit::Color& other) {
    const double a = luminance(one);
    const double b = luminance(other);
    return (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05);
}

// The contrast of the title a bar shows against the bar, as the page draws
// them; nothing when the bar shows no text title.
std::optional<double> titleContrast(const kit::NavigationBar& bar) {
    const auto title = std::dynamic_pointer_cast<kit::Label>(bar.titleView());
    if (!title || title->text().empty()) return std::nullopt;
    return contrast(title->textColor, bar.barTintColor.value_or(kPlainBar));
}

std::string describe(const std::optional<kit::Color>& colour) {
    if (!colour) return "none";
    auto part = [](double value) { return std::to_string(static_cast<int>(std::lround(value * 255))); };
    return "rgba(" + part(colour->red) + "," + part(colour->green) + "," + part(colour->blue) + "," +
           part(colour->alpha) + ")";
}

// A look in words, for the failure messages.
std::string describe(const std::optional<BarLook>& look) {
    if (!look) return "no bar";
    std::string out = "bar " + describe(look->barTintColor) + ", items " + describe(look->tintColor);
    out += ", title " +
           (look->titleTextAttributes ? describe(look->titleTextAttributes->foregroundColor) : "none");
    out += ", style " + std::to_string(static_cast<int>(look->barStyle));
    out += look->translucent ? ", translucent" : ", opaque";
    if (look->backgroundImage) out += ", picture " + look->backgroundImage->name();
    if (look->shadowImage) out += ", shadow " + look->shadowImage->name();
    return out;
}

// The navigation container that shows in the window, through presentations,
// the side menu's content and the selected tab.
std::shared_ptr<kit::NavigationController> showingNavigation(const kit::Window& window) {
    return frontend::showingNavigation(window.rootViewController()->topPresentedController());
}

// A screen on the plain view controller that styles the bar when it loads and
// knows nothing of the rule, as the client's screens were before it.
class PlainStyledScreen : public kit::ViewController {
  public:
    explicit PlainStyledScreen(BarLook look) : look_(std::move(look)) {}
    void viewDidLoad() override {
        kit::ViewController::viewDidLoad();
        setTitle("PlainStyledScreen");
        if (auto navigation = navigationController()) look_.applyTo(*navigation->navigationBar());
    }

  private:
    BarLook look_;
};

class GalleryBarLooksTest : public testing::FrontEndTest {
  protected:
    GalleryBarLooksTest() { registerClientScreens(gallery); }

    std::shared_ptr<kit::NavigationController> showing() const { return showingNavigation(*window()); }
    void open(const std::string& name) {
        ASSERT_TRUE(gallery.open(name)["ok"]) << name;
        advance(1);
    }
    void close() {
        ASSERT_TRUE(gallery.closeLast()["ok"]);
        advance(1);
    }

    ScreenGallery gallery;
};

// The screens that restyle the shared bar, opened over Home, the investment
// tab and a bid detail and taken back: each of those shows its own look again,
// the look it had before any of them came.
TEST_F(GalleryBarLooksTest, ScreensThatRestyleTheBarLeaveTheOnesBelowTheirOwnLook) {
    const char* restyling[] = {"TransferViewController", "AuctionViewController",
                               "SetNewDealPassWordViewController", "MailViewController"};
    kit::testing::Driver driver;
    ASSERT_EQ(screenClass(), "HomeViewController");
    const BarLook homeLook = BarLook::of(*showing()->navigationBar());
    struct Below {
        const char* name;
        std::function<void()> show;
        std::function<void()> leave;
        // Its look before anything restyled its bar; else the look it shows first.
        std::optional<BarLook> own;
    };
    // The detail first, while Home's container is as the client made it.
    const Below belows[] = {
        {"BorrowingDetailsViewController", [&] { open("BorrowingDetailsViewController"); }, [&] { close(); },
         std::nullopt},
        {"InvestmentViewController",
         [&] {
             ASSERT_TRUE(driver.tapText("我要投资"));
             advance(1);
         },
         [&] {
             ASSERT_TRUE(driver.tapText("首页"));
             advance(1);
         },
         std::nullopt},
        {"HomeViewController", [] {}, [] {}, homeLook},
    };
    for (const auto& below : belows) {
        below.show();
        ASSERT_EQ(screenClass(), below.name);
        const auto navigation = showing();
        ASSERT_NE(navigation, nullptr);
        const BarLook own = below.own.value_or(BarLook::of(*navigation->navigationBar()));
        for (const char* screen : restyling) {
            open(screen);
            ASSERT_EQ(screenClass(), screen);
            close();
            ASSERT_EQ(screenClass(), below.name);
            EXPECT_EQ(BarLook::of(*navigation->navigationBar()), own) << below.name << " after " << screen;
            EXPECT_GE(titleContrast(*navigation->navigationBar()).value_or(kLeastTitleContrast),
                      kLeastTitleContrast)
                << below.name << " after " << screen;
        }
        below.leave();
    }
}

// Every screen of the client, opened over Home: its bar's title can be read
// while it shows, and Home's bar is as it was once the screen is gone.
TEST_F(GalleryBarLooksTest, EveryClientScreenShowsAReadableTitleAndLeavesHomeItsLook) {
    ASSERT_EQ(screenClass(), "HomeViewController");
    const auto home = showing();
    const BarLook homeLook = BarLook::of(*home->navigationBar());
    for (const auto& each : gallery.entries()) {
        open(each.name);
        const auto navigation = showing();
        if (navigation && !navigation->navigationBar()->hidden) {
            EXPECT_GE(titleContrast(*navigation->navigationBar()).value_or(kLeastTitleContrast),
                      kLeastTitleContrast)
                << each.name;
        }
        close();
        EXPECT_EQ(BarLook::of(*home->navigationBar()), homeLook) << "after " << each.name;
    }
}

// Every screen of the gallery, opened over screens of different looks: over
// Home, over the deal-password screen and over a screen that styles the bar
// and knows nothing of the rule. It shows the same look each time (its own,
// not the one it came over), and once it is closed the screen under it shows
// its own look again.
TEST_F(GalleryBarLooksTest, EveryScreenShowsItsOwnLookOverAnyScreenAndGivesTheBarBack) {
    ASSERT_EQ(screenClass(), "HomeViewController");
    const auto home = showing();
    ASSERT_NE(home, nullptr);
    auto plainGreen = [] {
        BarLook look;
        look.barTintColor = kit::Color::rgb(0, 160, 80);
        look.tintColor = kit::Color::whiteColor();
        kit::TextAttributes title;
        title.foregroundColor = kit::Color::whiteColor();
        look.titleTextAttributes = title;
        look.barStyle = kit::BarStyle::Black;
        return look;
    };
    struct Below {
        const char* name;
        std::function<void()> show;
        std::function<void()> leave;
    };
    const Below belows[] = {
        {"HomeViewController", [] {}, [] {}},
        {"SetNewDealPassWordViewController", [&] { open("SetNewDealPassWordViewController"); },
         [&] { close(); }},
        {"PlainStyledScreen",
         [&] {
             home->pushViewController(kit::make<PlainStyledScreen>(plainGreen()), false);
             advance(1);
         },
         [&] {
             home->popViewController(false);
             advance(1);
         }},
    };
    std::map<std::string, std::optional<BarLook>> firstLooks;
    for (const auto& below : belows) {
        below.show();
        ASSERT_EQ(screenClass(), below.name);
        const BarLook own = BarLook::of(*home->navigationBar());
        for (const auto& each : gallery.entries()) {
            open(each.name);
            // A screen presented without a container shows no bar.
            std::optional<BarLook> shown;
            if (const auto navigation = showing()) shown = BarLook::of(*navigation->navigationBar());
            const auto [first, isFirst] = firstLooks.try_emplace(each.name, shown);
            if (!isFirst) {
                EXPECT_TRUE(shown == first->second)
                    << each.name << " over " << below.name << ": " << describe(shown) << " instead of "
                    << describe(first->second);
            }
            close();
            const BarLook back = BarLook::of(*home->navigationBar());
            EXPECT_TRUE(back == own) << below.name << " after " << each.name << ": " << describe(back)
                                     << " instead of " << describe(own);
            // So that the next screen is judged on its own.
            if (back != own) own.applyTo(*home->navigationBar());
        }
        below.leave();
    }
}

}  // namespace gallery_bar_looks_test
}  // namespace frontend
