#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <iostream>
#include <memory>
#include <optional>
#include <set>
#include <string>

#include "client_screens.h"
#include "front_end_fixture.h"
#include "kit/testing/driver.h"
#include "kit/ui/button.h"
#include "kit/ui/font.h"
#include "kit/ui/image.h"
#include "kit/ui/label.h"
#include "kit/ui/navigation_bar.h"
#include "kit/ui/navigation_controller.h"
#include "painted_colour.h"
#include "screen/bar_look.h"
#include "screen_gallery.h"
#include "user/user_info.h"

namespace frontend {
namespace gallery_bar_looks_test {
namespace {

using mw::BarLook;
using testing::PaintedColour;

// What the page draws behind a bar without a colour of its own.
const kit::Color kPlainBar = kit::Color::rgb(247, 247, 247);
// Below this a title is not told apart from its bar (white on white is 1).
constexpr double kLeastTitleContrast = 1.5;

const kit::Color kBlue = kit::Color::rgb(58, 164, 249);
const kit::Color kRed = kit::Color::rgb(215, 0, 41);

// The screens that put only their red title on whatever bar they come over.
const std::set<std::string>& redTitledScreens() {
    static const std::set<std::string> screens = {"BankCardManageViewController", "TenderOnceViewController"};
    return screens;
}

// The contrast of the title a bar shows against the bar, as the page draws
// them; nothing when the bar shows no text title.
std::optional<double> titleContrast(const kit::NavigationBar& bar) {
    const auto title = std::dynamic_pointer_cast<kit::Label>(bar.titleView());
    if (!title || title->text().empty()) return std::nullopt;
    return PaintedColour::contrast(title->textColor, bar.barTintColor.value_or(kPlainBar));
}

// Below this a bar's picture button is not told apart from its bar.
constexpr double kLeastButtonContrast = 2;

// The account button a bar shows (its picture tells whether somebody is
// logged in), or null.
std::shared_ptr<kit::Button> accountButtonOf(const kit::View& view) {
    for (const auto& child : view.subviews()) {
        if (child->hidden) continue;
        if (auto button = std::dynamic_pointer_cast<kit::Button>(child)) {
            const auto image = button->currentImage();
            if (image && image->name().starts_with("ic_account")) return button;
        }
        if (auto found = accountButtonOf(*child)) return found;
    }
    return nullptr;
}

// How the account button reads on its bar: the contrast against the bar of
// the picture's most telling solid pixel; nothing when the bar shows no
// account button.
std::optional<double> accountButtonContrast(const kit::NavigationBar& bar) {
    const auto button = accountButtonOf(bar);
    if (!button) return std::nullopt;
    const auto image = button->currentImage();
    const kit::Color behind = bar.barTintColor.value_or(kPlainBar);
    double most = 1;
    for (int y = 0; y < image->pixelHeight(); ++y) {
        for (int x = 0; x < image->pixelWidth(); ++x) {
            const auto pixel = image->pixelAt(x, y);
            if (pixel.alpha < 230) continue;
            most = std::max(
                most, PaintedColour::contrast(kit::Color::rgb(pixel.red, pixel.green, pixel.blue), behind));
        }
    }
    return most;
}

std::string describe(const std::optional<kit::Color>& colour) {
    return colour ? PaintedColour::describe(*colour) : "none";
}

// A look in words, for the failure messages.
std::string describe(const BarLook& look) {
    std::string out = "bar " + describe(look.barTintColor) + ", items " + describe(look.tintColor);
    out += ", title " +
           (look.titleTextAttributes ? describe(look.titleTextAttributes->foregroundColor) : "none");
    out += ", style " + std::to_string(static_cast<int>(look.barStyle));
    out += look.translucent ? ", translucent" : ", opaque";
    if (look.backgroundImage) out += ", picture " + look.backgroundImage->name();
    return out;
}

// The look of Home's container as the client makes it: a white bar with the
// brand-red title.
BarLook homeLook(const kit::NavigationBar& bar) {
    BarLook look = BarLook::of(bar);
    look.barTintColor = kit::Color::whiteColor();
    kit::TextAttributes title = look.titleTextAttributes.value_or(kit::TextAttributes{});
    title.foregroundColor = kRed;
    look.titleTextAttributes = title;
    return look;
}

class GalleryBarLooksTest : public testing::FrontEndTest {
  protected:
    GalleryBarLooksTest() { registerClientScreens(gallery); }

    std::shared_ptr<kit::NavigationController> showing() const {
        return showingNavigation(window()->rootViewController()->topPresentedController());
    }
    const std::shared_ptr<kit::NavigationBar>& homeBar() const { return home->navigationBar(); }
    BarLook shownOnHome() const { return BarLook::of(*homeBar()); }
    void open(const std::string& name) {
        ASSERT_TRUE(gallery.open(name)["ok"]) << name;
        advance(1);
        ASSERT_EQ(screenClass(), name);
    }
    void close() {
        ASSERT_TRUE(gallery.closeLast()["ok"]);
        advance(1);
    }
    // The screen's own back button, as a person goes back.
    void back() {
        ASSERT_TRUE(driver.tap(driver.findByImage("nav_back"))) << driver.lastRefusal();
        advance(1);
    }

    ScreenGallery gallery;
    kit::testing::Driver driver;
    std::shared_ptr<kit::NavigationController> home = showing();
};

// The blue pages set their look on the bar their container shares, and it
// stays in force after the page is closed, for the screens shown after it,
// until another screen sets its own: the banner page and the safe e-mail and
// safe phone screens, each opened over Home as the client made its bar.
TEST_F(GalleryBarLooksTest, ABluePageLeavesItsLookOnTheBarUntilAnotherScreenSetsItsOwn) {
    // Logged in, so that the security screens ask for no login over their page.
    auto user = kit::make<mw::UserInfo>();
    user->userId = "10086";
    user->isLogin = "1";
    delegate->userInfo = user;
    ASSERT_EQ(screenClass(), "HomeViewController");
    ASSERT_NE(home, nullptr);
    // The root's white bar shows its title in brand red.
    EXPECT_TRUE(shownOnHome() == homeLook(*homeBar())) << describe(shownOnHome());
    EXPECT_GE(titleContrast(*homeBar()).value_or(0), kLeastTitleContrast);

    const char* bluePages[] = {"AdWebViewController",
                               "SetSafeEMailViewController",
                               "VerifySafeQuestionViewTwoController",
                               "SetSafeEmailTwoViewController",
                               "VerifySafeQuestionViewThreeController",
                               "SetSafePhoneNumTwoViewController"};
    BarLook blue;
    for (const char* page : bluePages) {
        homeLook(*homeBar()).applyTo(*homeBar());
        open(page);
        blue = shownOnHome();
        EXPECT_EQ(blue.barTintColor, kBlue) << page;
        back();
        ASSERT_EQ(screenClass(), "HomeViewController") << "back from " << page;
        EXPECT_TRUE(shownOnHome() == blue)
            << "Home after " << page << ": " << describe(shownOnHome()) << " instead of " << describe(blue);
        const auto title = std::dynamic_pointer_cast<kit::Label>(homeBar()->titleView());
        ASSERT_NE(title, nullptr);
        EXPECT_TRUE(title->textColor == kit::Color::whiteColor() &&
                    title->font() == kit::Font::named("Arial-BoldMT", 18))
            << "Home after " << page << " shows its title in " << describe(title->textColor) << ", "
            << title->font().name << " " << title->font().size;
    }

    // Until a screen sets its own: the account page's red title, which stays
    // in its turn.
    open("CapitalViewController");
    const BarLook account = shownOnHome();
    EXPECT_TRUE(account != blue);
    EXPECT_EQ(account.titleTextAttributes.value_or(kit::TextAttributes{}).foregroundColor, kRed);
    close();
    EXPECT_TRUE(shownOnHome() == account) << describe(shownOnHome()) << " instead of " << describe(account);
}

// The card list and the tender put their red title on whatever bar they come
// over, here the banner page's blue; when they close, the bar keeps it, as
// every screen's look stays, and Home's title still reads on it.
TEST_F(GalleryBarLooksTest, TheCardListAndTheTenderLeaveTheirRedTitleOnTheBar) {
    for (const auto& screen : redTitledScreens()) {
        open("AdWebViewController");
        back();
        open(screen);
        const BarLook shown = shownOnHome();
        EXPECT_EQ(shown.barTintColor, kBlue) << screen;
        EXPECT_EQ(shown.titleTextAttributes.value_or(kit::TextAttributes{}).foregroundColor, kRed) << screen;
        EXPECT_GE(titleContrast(*homeBar()).value_or(0), kLeastTitleContrast) << screen;
        close();
        EXPECT_TRUE(shownOnHome() == shown)
            << "after " << screen << ": " << describe(shownOnHome()) << " instead of " << describe(shown);
        EXPECT_GE(titleContrast(*homeBar()).value_or(0), kLeastTitleContrast) << "Home after " << screen;
    }
}

// Every screen of the gallery, opened over Home one after the other: its
// bar's title reads while it shows; once it is closed, a screen pushed on
// Home's container leaves there the look it showed, and Home's title reads on
// it.
TEST_F(GalleryBarLooksTest, EveryScreenLeavesItsLookOnTheBarWhenItCloses) {
    ASSERT_EQ(screenClass(), "HomeViewController");
    int pushed = 0;
    int mustPush = 0;
    std::set<std::string> withAccountButton;
    for (const auto& each : gallery.entries()) {
        const bool push = each.presentation == Presentation::Push;
        mustPush += push ? 1 : 0;
        const BarLook before = shownOnHome();
        ASSERT_TRUE(gallery.open(each.name)["ok"]) << each.name;
        advance(1);
        const auto navigation = showing();
        if (navigation && !navigation->navigationBar()->hidden) {
            EXPECT_GE(titleContrast(*navigation->navigationBar()).value_or(kLeastTitleContrast),
                      kLeastTitleContrast)
                << each.name << ": " << describe(BarLook::of(*navigation->navigationBar()));
            if (const auto account = accountButtonContrast(*navigation->navigationBar())) {
                withAccountButton.insert(each.name);
                EXPECT_GE(*account, kLeastButtonContrast)
                    << each.name << ": its account button on "
                    << describe(BarLook::of(*navigation->navigationBar()));
            }
        }
        const bool onHome = navigation == home;
        EXPECT_EQ(onHome, push) << each.name
                                << (push ? " is not pushed on Home's container"
                                         : " is presented, yet shows on Home's container");
        const BarLook shown = shownOnHome();
        close();
        const BarLook after = shownOnHome();
        if (onHome) {
            ++pushed;
            EXPECT_TRUE(after == shown)
                << each.name << " leaves " << describe(after) << " instead of " << describe(shown);
        } else {
            EXPECT_TRUE(after == before) << each.name << " in a container of its own changed Home's bar";
        }
        EXPECT_GE(titleContrast(*homeBar()).value_or(kLeastTitleContrast), kLeastTitleContrast)
            << "Home after " << each.name << ": " << describe(after);
        EXPECT_GE(accountButtonContrast(*homeBar()).value_or(0), kLeastButtonContrast)
            << "Home's account button after " << each.name << ": " << describe(after);
    }
    // The screens whose own bar shows the account button (the blue ones built
    // as roots), judged as they show.
    for (const char* name : {"TransferViewController", "LoanViewController", "InformationViewController"}) {
        EXPECT_EQ(withAccountButton.count(name), 1u) << name << " showed no account button on its bar";
    }
    EXPECT_EQ(pushed, mustPush) << "fewer screens showed on Home's container than the gallery pushes there";
    std::cout << "Bar looks: " << pushed << " of the " << mustPush << " screens pushed on Home's container\n";
}

}  // namespace
}  // namespace gallery_bar_looks_test
}  // namespace frontend
