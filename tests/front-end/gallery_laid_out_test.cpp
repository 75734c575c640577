#include <gtest/gtest.h>

#include <iostream>
#include <string>

#include "client_screens.h"
#include "front_end_fixture.h"
#include "input_router.h"
#include "kit/testing/driver.h"
#include "kit/ui/application.h"
#include "kit/ui/button.h"
#include "kit/ui/text_field.h"
#include "kit/widgets/check_box.h"
#include "screen_gallery.h"
#include "screen_state.h"
#include "stand_in_gallery_fixture.h"

namespace frontend {
namespace gallery_laid_out_test {
namespace {

// The first place where two view-tree dumps differ, as a path of classes with
// the frames there, or nothing when they agree.
std::string firstDifference(const kit::Json& drawn, const kit::Json& hit, const std::string& path = "") {
    const std::string here = path + "/" + drawn.value("class", std::string("?"));
    if (drawn.value("frame", kit::Json()) != hit.value("frame", kit::Json()) ||
        drawn.value("hidden", false) != hit.value("hidden", false)) {
        return here + " drawn at " + drawn.value("frame", kit::Json()).dump() + ", tapped at " +
               hit.value("frame", kit::Json()).dump();
    }
    const kit::Json none = kit::Json::array();
    const kit::Json& drawnChildren = drawn.contains("subviews") ? drawn["subviews"] : none;
    const kit::Json& hitChildren = hit.contains("subviews") ? hit["subviews"] : none;
    if (drawnChildren.size() != hitChildren.size()) {
        return here + " draws " + std::to_string(drawnChildren.size()) + " subviews, a tap meets " +
               std::to_string(hitChildren.size());
    }
    for (std::size_t i = 0; i < drawnChildren.size(); ++i) {
        if (auto found = firstDifference(drawnChildren[i], hitChildren[i], here); !found.empty())
            return found;
    }
    return drawn == hit ? "" : here + " draws something else than a tap meets";
}

class GalleryLaidOutTest : public testing::FrontEndTest {
  protected:
    GalleryLaidOutTest() { registerClientScreens(gallery); }

    // What the page draws: the windows of the state the client publishes.
    static kit::Json drawnWindows() { return ScreenState::capture()["windows"]; }
    // What a tap meets: the windows once laid out, as the router lays out
    // the key window before it finds the view under the finger.
    static kit::Json windowsATapMeets() {
        for (const auto& window : kit::Application::shared().windows()) window->layoutIfNeeded();
        return ScreenState::capture()["windows"];
    }

    ScreenGallery gallery;
};

// Every screen of the gallery, opened over Home one after the other, is drawn
// where a finger meets it: the page gets the views laid out, as a phone draws
// them, so that a first tap on a row or a field lands on what it shows. Home,
// once each is closed, too.
TEST_F(GalleryLaidOutTest, EveryScreenIsDrawnWhereATapMeetsIt) {
    int judged = 0;
    for (const auto& each : gallery.entries()) {
        ASSERT_TRUE(gallery.open(each.name)["ok"]) << each.name;
        advance(1);
        const kit::Json drawn = drawnWindows();
        const kit::Json met = windowsATapMeets();
        ASSERT_EQ(drawn.size(), met.size()) << each.name;
        for (std::size_t i = 0; i < drawn.size(); ++i) {
            EXPECT_EQ(firstDifference(drawn[i], met[i]), "") << each.name;
        }
        ++judged;
        ASSERT_TRUE(gallery.closeLast()["ok"]) << each.name;
        advance(1);
        const kit::Json home = drawnWindows();
        EXPECT_EQ(home, windowsATapMeets()) << "Home after " << each.name;
    }
    EXPECT_EQ(judged, static_cast<int>(gallery.entries().size()));
    std::cout << "Laid out: " << judged << " of the gallery's " << gallery.entries().size() << " screens\n";
}

// The VIP form, signed in, as a person walks it in the page: a tap where the
// page draws its year field, its check box and its terms button lands on
// them, and back from the terms the form is drawn where it was, its first
// taps landing again.
class VipFormTapsTest : public testing::StandInGalleryTest {
  protected:
    kit::Json tapAt(const kit::Point& point) {
        const kit::Json event = {{"kind", "tap"}, {"x", point.x}, {"y", point.y}};
        const kit::Json result = router.apply(std::get<InputEvent>(InputEvent::parse(event.dump())));
        advance(1);
        return result;
    }
    // Where the page draws the view: its frame in the published state.
    static kit::Rect drawnAt(const kit::View& view) {
        ScreenState::capture();
        return view.convertRect(view.bounds(), nullptr);
    }
    static kit::Point centre(const kit::Rect& rect) { return {rect.midX(), rect.midY()}; }

    InputRouter router{gallery};
};

TEST_F(VipFormTapsTest, TheFormTakesItsFirstTapsAndStaysWhereItIsBackFromItsTerms) {
    answering = true;
    ASSERT_TRUE(open("JoinVipViewController"));
    answering = true;
    kit::testing::Driver find(window());
    const auto year = find.findAll<kit::TextField>().at(0);
    const auto box = find.findAll<kit::CheckBox>().at(0);
    const kit::Rect yearAt = drawnAt(*year);
    const kit::Rect boxAt = drawnAt(*box);

    for (int visit = 0; visit < 2; ++visit) {
        SCOPED_TRACE(visit == 0 ? "as opened" : "back from the terms");
        EXPECT_EQ(drawnAt(*year), yearAt);
        EXPECT_EQ(drawnAt(*box), boxAt);
        tapAt(centre(yearAt));
        EXPECT_TRUE(year->isFirstResponder());
        const bool checked = box->isChecked();
        tapAt(centre(boxAt));
        EXPECT_NE(box->isChecked(), checked);
        if (visit == 1) break;
        const auto terms = find.findButton("会员服务条款");
        ASSERT_NE(terms, nullptr);
        tapAt(centre(drawnAt(*terms)));
        ASSERT_EQ(screenClass(), "MemberProtocolViewController");
        const auto back = find.findByImage("nav_back");
        ASSERT_NE(back, nullptr);
        tapAt(centre(drawnAt(*back)));
        ASSERT_EQ(screenClass(), "JoinVipViewController");
    }
}

}  // namespace
}  // namespace gallery_laid_out_test
}  // namespace frontend
