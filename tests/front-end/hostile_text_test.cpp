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

#include "front_end.h"
#include "input_event.h"
#include "input_limit.h"
#include "input_router.h"
#include "kit/foundation/run_loop.h"
#include "kit/testing/driver.h"
#include "kit/ui/text_field.h"
#include "stand_in_gallery_fixture.h"
#include "turn_bound.h"

namespace frontend {
namespace hostile_text_test {
namespace {

using kit::Json;

// 21,000 characters of a kind, 64 KiB of spaces: a tenth in the sanitizer build.
constexpr std::size_t kRun = 21000 / testing::kScale;
constexpr std::size_t kSpaces = 65536 / testing::kScale;
// Turns the screen stays up after it opened or took the text, published after each.
constexpr int kIdleTurns = 4;

std::string repeated(const std::string& piece, std::size_t count) {
    std::string text;
    text.reserve(piece.size() * count);
    for (std::size_t i = 0; i < count; ++i) text += piece;
    return text;
}

// One row: a text of characters that take no room (or of many that take
// little), as a reply or a paste brings it.
struct HostileText {
    // The test's name.
    std::string id;
    std::string name;
    std::string text;
};

void PrintTo(const HostileText& row, std::ostream* out) {
    *out << row.name;
}

std::vector<HostileText> hostileTexts() {
    const auto run = [](const char* id, const char* name, const std::string& character) {
        return HostileText{id, std::to_string(kRun) + " × " + name, repeated(character, kRun)};
    };
    return {
        run("Zwj", "ZWJ (U+200D)", "\u200D"),
        run("Zwnj", "ZWNJ (U+200C)", "\u200C"),
        run("Zwsp", "ZWSP (U+200B)", "\u200B"),
        run("Lrm", "LRM (U+200E)", "\u200E"),
        run("Rlo", "RLO (U+202E)", "\u202E"),
        run("SoftHyphen", "soft hyphen (U+00AD)", "\u00AD"),
        run("WordJoiner", "word joiner (U+2060)", "\u2060"),
        run("ByteOrderMark", "zero-width no-break space (U+FEFF)", "\uFEFF"),
        run("VariationSelector", "variation selector (U+FE0F)", "\uFE0F"),
        {"JoinedLetters", "letters each joined by a ZWJ", repeated("a\u200D", kRun / 2)},
        {"Spaces", std::to_string(kSpaces) + " spaces", std::string(kSpaces, ' ')},
        {"CombiningMarks", "a letter and " + std::to_string(kRun) + " combining marks",
         "a" + repeated("\u0301", kRun)},
    };
}

// Every text below the reply's root (its envelope's "error" aside) becomes `text`.
Json withTexts(const Json& node, const std::string& text, bool root = true) {
    if (node.is_string()) return text;
    if (!node.is_structured()) return node;
    Json result = node;
    for (auto& [key, value] : result.items()) {
        if (!(root && key == "error")) value = withTexts(value, text, false);
    }
    return result;
}

// The screens the texts were seen to hold the main loop on: a bill's
// detail, the Home tab's titles.
const char* const kReplyScreens[] = {"FBillDetailViewController", "HomeViewController"};

// A screen with the hostile text in every text a reply gives it, or in a
// field: every step, and the front end's publishing of the screen after it,
// within the turn bound, as long as the screen is up.
class HostileTextTest : public testing::StandInGalleryTest,
                        public ::testing::WithParamInterface<HostileText> {
  protected:
    HostileTextTest() {
        bounds.holdTo(GetParam().text.size());
        transport->setResponder([this](const testing::SentRequest& sent) -> std::optional<kit::HttpResult> {
            if (!answering) return std::nullopt;
            return bounds.outside([&] {
                kit::HttpResult result = answer(sent);
                if (!inReplies || result.response.status != 200) return result;
                try {
                    const Json texts = withTexts(Json::parse(result.response.body), GetParam().text);
                    return kit::testing::ScriptedTransport::reply(200, "text/plain", texts.dump());
                } catch (const std::exception&) {
                    return result;  // not a reply of the service: as it came
                }
            });
        });
    }

    bool step(const std::string& where, const std::function<void()>& work) {
        return bounds.step(where, [&] {
            work();
            frontEnd.publishState();
        });
    }

    bool idle(const std::string& where) {
        for (int turn = 0; turn < kIdleTurns; ++turn) {
            if (!step(where + ", idle turn " + std::to_string(turn + 1), [&] { advance(0.5); })) return false;
        }
        return true;
    }

    bool opened(const std::string& where, const std::string& name) {
        bounds.outside([&] { logIn(); });
        answering = true;
        bool ok = false;
        return step(where + "opening", [&] { ok = gallery.open(name).value("ok", false); }) &&
               step(where + "its requests answered", [&] { advance(1); }) && ok;
    }

    void closed(const std::string& where) {
        step(where + "closing", [&] {
            answering = false;
            close();
        });
    }

    testing::TurnBound bounds;
    FrontEnd frontEnd{kit::RunLoop::main()};
    InputRouter router{gallery};
    bool inReplies = false;
};

TEST_P(HostileTextTest, InARepliesTextsEveryTurnKeepsItsWorkToTheText) {
    inReplies = true;
    for (const char* name : kReplyScreens) {
        const std::string where = std::string(name) + ", every text " + GetParam().name + ": ";
        EXPECT_TRUE(opened(where, name) && idle(where)) << where;
        closed(where);
    }
    testing::SweepPlace::clear();
    std::cout << "Hostile texts in replies, " << GetParam().name << ": " << bounds.summary() << std::endl;
}

TEST_P(HostileTextTest, PastedIntoAFieldEveryTurnKeepsItsWorkToTheText) {
    // The field takes only what it holds of the paste (three bytes a UTF-16
    // unit at most): the work is held to that, not to the paste.
    bounds.holdTo(std::min(GetParam().text.size(), 3 * InputLimit::kFieldLength));
    const std::string where = "the login name, " + GetParam().name + " pasted: ";
    ASSERT_TRUE(opened(where, "LoginViewController"));
    std::shared_ptr<kit::TextField> field;
    for (const auto& root : roots()) {
        for (const auto& each : kit::testing::Driver(root).findAll<kit::TextField>()) {
            if (!field && each->isVisibleInTree()) field = each;
        }
    }
    ASSERT_TRUE(field) << "the login screen shows no field";
    ASSERT_TRUE(tapper.tap(field));
    bool took = false;
    EXPECT_TRUE(step(where + "the paste", [&] {
        const auto event = InputEvent::parse(
            Json{{"kind", "type"}, {"text", GetParam().text}, {"inputType", "insertFromPaste"}});
        if (const auto* paste = std::get_if<InputEvent>(&event))
            took = router.apply(*paste).value("ok", false);
        advance(0.3);
    }));
    EXPECT_TRUE(took) << "the field did not take the paste";
    EXPECT_TRUE(idle(where));
    closed(where);
    testing::SweepPlace::clear();
    std::cout << "Hostile texts pasted, " << GetParam().name << ": " << bounds.summary() << std::endl;
}

INSTANTIATE_TEST_SUITE_P(Texts, HostileTextTest, ::testing::ValuesIn(hostileTexts()),
                         [](const ::testing::TestParamInfo<HostileText>& info) { return info.param.id; });

}  // namespace
}  // namespace hostile_text_test
}  // namespace frontend
