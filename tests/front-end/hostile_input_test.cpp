#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <iostream>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "gallery_reach.h"
#include "input_event.h"
#include "input_limit.h"
#include "input_router.h"
#include "kit/testing/driver.h"
#include "kit/ui/control.h"
#include "kit/ui/keyboard_keys.h"
#include "kit/ui/search_bar.h"
#include "kit/ui/slider.h"
#include "kit/ui/tab_bar.h"
#include "kit/ui/text_field.h"
#include "kit/ui/text_view.h"
#include "kit/widgets/check_box.h"
#include "stand_in_gallery_fixture.h"
#include "turn_bound.h"

namespace frontend {
namespace hostile_input_test {
namespace {

constexpr std::size_t kLongDigits = 5000 / testing::kScale;
constexpr std::size_t kLongText = 10000 / testing::kScale;
// The most bytes of a text any input takes from the page: three bytes a
// UTF-16 unit at most.
constexpr std::size_t kMostTaken = 3 * InputLimit::kLongest;

// `piece` (ten characters) repeated to `characters`.
std::string repeated(const std::string& piece, std::size_t characters) {
    std::string text;
    for (std::size_t i = 0; i < characters / 10; ++i) text += piece;
    return text;
}

// One row of the table: a text a user types (each character a key of the
// field's keyboard) or pastes (through the browser front end's page and
// input; a text the field's keyboard cannot type is pasted too).
struct HostileText {
    // The test's name.
    std::string id;
    std::string name;
    std::string text;
    bool pasted;
};

// Its name in gtest's reports.
void PrintTo(const HostileText& row, std::ostream* out) {
    *out << row.name;
}

std::vector<HostileText> hostileTexts() {
    return {
        {"LongDigitsPasted", std::to_string(kLongDigits) + " digits pasted",
         repeated("1234567890", kLongDigits), true},
        {"LongTextPasted", std::to_string(kLongText) + " characters pasted",
         repeated("很长的文本 long", kLongText), true},
        {"Emoji", "emoji", "😀👍🏽👨‍👩‍👧‍👦🇨🇳", false},
        {"BrokenSurrogates", "broken surrogates",
         "a\xED\xA0\x80"
         "b\xED\xBF\xBF"
         "c\xF0\x9F"
         "d\xC0\xAF",
         true},
        {"Quotes", "quotes", R"('"`<>&\' OR '1'='1)", false},
        {"ObjectFormat", "%@", "%@%@%@", false},
        {"PrintfFormats", "%s%n", "%s%n%s%n%x%d", false},
        {"Newlines", "newlines", "第一行\n第二行\r\n\t第三行", true},
        {"DigitsPast32Bits", "digits past 32 bits (99999999999 years)", "99999999999", false},
    };
}

class HostileInputTest : public testing::StandInGalleryTest,
                         public ::testing::WithParamInterface<HostileText> {
  protected:
    HostileInputTest() {
        // A pasted text goes in only as far as an input holds it.
        bounds.holdTo(std::min(GetParam().text.size(), kMostTaken));
        transport->setResponder(
            [this](const kit::testing::SentRequest& sent) -> std::optional<kit::HttpResult> {
                if (!answering) return std::nullopt;
                return bounds.outside([&] { return answer(sent); });
            });
    }

    // The screen opened with its requests answered, and answered on after.
    // The opening and the answers are two steps: the user's tap and the
    // replies' arrival are turns of their own.
    bool openSweep(const std::string& where, const std::string& name) {
        filled.clear();
        bounds.outside([&] { logIn(); });
        answering = true;
        bool opened = false;
        if (!bounds.step(where, [&] { opened = gallery.open(name).value("ok", false); })) return false;
        return bounds.step(where + ", its requests answered", [&] { advance(1); }) && opened;
    }

    // The text as the user would give it: a tap that gives the input the
    // keyboard, then the text typed when the keyboard has a key for each
    // character, else pasted. Answers whether the input had the keyboard when
    // the text came (the screen's filter may have kept the text out).
    bool enter(const std::shared_ptr<kit::View>& input, kit::KeyboardType keyboard,
               const HostileText& hostile) {
        if (!tapper.tap(input) || kit::View::currentFirstResponder() != input) return false;
        const bool typeable = kit::keyboardKeysOf(keyboard, hostile.text) == hostile.text;
        bool took = false;
        if (hostile.pasted || !typeable) {
            took = pasteFromPage(hostile.text);
        } else if (auto field = std::dynamic_pointer_cast<kit::TextField>(input)) {
            took = tapper.type(field, hostile.text);
        } else if (auto textView = std::dynamic_pointer_cast<kit::TextView>(input)) {
            took = tapper.type(textView, hostile.text);
        }
        kept += took ? 1 : 0;
        advance(0.3);
        // A search field then searches, with the keyboard's search key.
        if (auto field = std::dynamic_pointer_cast<kit::TextField>(input);
            field && field->isFirstResponder() && field->returnKeyType == kit::ReturnKeyType::Search) {
            if (tapper.pressReturn(field)) advance(0.3);
        }
        return true;
    }

    // The text inputs a tap can reach on the screen, in the order they lie.
    std::vector<std::pair<std::shared_ptr<kit::View>, kit::KeyboardType>> inputs() {
        std::vector<std::pair<std::shared_ptr<kit::View>, kit::KeyboardType>> result;
        for (const auto& root : roots()) {
            kit::testing::Driver driver(root);
            // A search bar shows its field on the screen from the start.
            for (const auto& bar : driver.findAll<kit::SearchBar>()) {
                if (bar->isVisibleInTree()) bar->searchField();
            }
            for (const auto& field : driver.findAll<kit::TextField>()) {
                if (field->isEnabled() && field->isVisibleInTree())
                    result.emplace_back(field, field->keyboardType);
            }
            for (const auto& textView : driver.findAll<kit::TextView>()) {
                if (textView->editable && textView->isVisibleInTree())
                    result.emplace_back(textView, kit::KeyboardType::Default);
            }
        }
        return result;
    }

    std::vector<std::shared_ptr<kit::Control>> actions() const {
        constexpr std::size_t kFirstControls = 12;
        return pressableControls(kFirstControls);
    }

    // A paste as the browser's page hands it on: the text its input took in
    // whole, with the way it came. Answers whether the input took it.
    bool pasteFromPage(const std::string& text) {
        const auto event =
            InputEvent::parse(kit::Json{{"kind", "type"}, {"text", text}, {"inputType", "insertFromPaste"}});
        if (!std::holds_alternative<InputEvent>(event)) {
            ADD_FAILURE() << std::get<std::string>(event);
            return false;
        }
        return router.apply(std::get<InputEvent>(event)).value("ok", false);
    }

    // Field `index` of the front-most alert, if it shows one, gets the text
    // as enter() gives it; a field that had the keyboard counts for the screen.
    void enterInAlert(int index, const HostileText& hostile) {
        bool reached = false;
        if (!hostile.pasted) {
            reached = tapper.typeInAlertField(index, hostile.text);
        } else {
            InputEvent tap;
            tap.kind = InputEvent::Kind::AlertField;
            tap.index = index;
            reached = router.apply(tap).value("ok", false);
            kept += reached && pasteFromPage(hostile.text) ? 1 : 0;
        }
        if (reached) typedInto(current);
    }

    // An alert that asks for text gets the hostile text too; its last button goes on.
    void answerRaised(const HostileText& hostile) {
        StandInGalleryTest::answerRaised([&](int field) { enterInAlert(field, hostile); });
    }

    // Every input of the screen not filled yet gets the text, and every box is ticked. False when a step went
    // past the bound: the screen has failed, and what would follow is as slow.
    [[nodiscard]] bool fill(const std::string& where, const HostileText& hostile) {
        const auto all = inputs();
        for (std::size_t index = 0; index < all.size(); ++index) {
            const std::shared_ptr<kit::View>& input = all[index].first;
            const kit::KeyboardType keyboard = all[index].second;
            const bool done = std::any_of(filled.begin(), filled.end(),
                                          [&](const auto& each) { return each.lock() == input; });
            if (done || !tapper.canReach(input)) continue;
            filled.push_back(input);
            if (!bounds.step(where + "input " + std::to_string(index), [&] {
                    if (enter(input, keyboard, hostile)) typedInto(current);
                    answerRaised(hostile);
                })) {
                return false;
            }
        }
        // The boxes a form asks to tick (its terms), so that its action goes on.
        for (const auto& root : roots()) {
            kit::testing::Driver driver(root);
            for (const auto& box : driver.findAll<kit::CheckBox>()) {
                if (!box->isChecked() && driver.canReach(box)) swept(driver.tick(box), driver);
            }
        }
        return true;
    }

    void closeSweep() {
        answering = false;
        close();
    }

    // One screen, one text: every input filled, then each action pressed on
    // the screen as filled (opened and filled again when one led away).
    void sweep(const GalleryEntry& entry, const HostileText& hostile) {
        const std::string where = entry.name + ", text " + hostile.name + ": ";
        if (!openSweep(where + "opening", entry.name)) return closeSweep();
        if (!fill(where, hostile)) return closeSweep();
        const std::size_t count = actions().size();
        for (std::size_t index = 0; index < count; ++index) {
            const auto shown = screen();
            const auto now = actions();
            if (index >= now.size()) break;
            ++pressed;
            if (!bounds.step(where + "action " + std::to_string(index), [&] {
                    swept(tapper.tap(now[index]));
                    advance(0.5);
                    answerRaised(hostile);
                })) {
                return closeSweep();
            }
            if (screen() == shown) {
                // What the action brought up (a panel's field) gets the text too.
                if (!fill(where, hostile)) return closeSweep();
            } else if (index + 1 < count) {
                if (!bounds.step(where + "closing", [&] { closeSweep(); }) ||
                    !openSweep(where + "opening again", entry.name)) {
                    return closeSweep();
                }
                if (!fill(where, hostile)) return closeSweep();
            }
        }
        bounds.step(where + "closing", [&] { closeSweep(); });
    }

    void typedInto(const std::string& screen) {
        ++typed;
        reach.reached(screen);
    }

    InputRouter router{gallery};
    // The inputs of the screen as opened that got the text.
    std::vector<std::weak_ptr<kit::View>> filled;
    testing::TurnBound bounds;
    // The inputs that had the keyboard when the text came, and those that kept some of it.
    int typed = 0;
    int kept = 0;
    int pressed = 0;
    // The screen being swept, and the screens on which an input took the text.
    std::string current;
    testing::ReachCheck reach{testing::kTyped, "typed text"};
};

// Every gallery screen, the text in every input a tap reaches, then each of
// its actions pressed: the main loop is never held past the bound, nothing
// crashes and nothing is undefined.
TEST_P(HostileInputTest, NoTypedOrPastedTextCrashesOrStallsAnyScreen) {
    const HostileText& hostile = GetParam();
    for (const auto& entry : gallery.entries()) {
        current = entry.name;
        sweep(entry, hostile);
    }
    testing::SweepPlace::clear();
    const std::string reached = reach.check(gallery);
    std::cout << "Hostile input, " << hostile.name << ": " << reached << ", " << typed
              << " inputs had the keyboard, " << kept << " kept some of the text, " << pressed
              << " actions pressed, " << bounds.summary() << std::endl;
}

INSTANTIATE_TEST_SUITE_P(Texts, HostileInputTest, ::testing::ValuesIn(hostileTexts()),
                         [](const ::testing::TestParamInfo<HostileText>& info) {
                             return std::string(info.param.id);
                         });

}  // namespace
}  // namespace hostile_input_test
}  // namespace frontend
