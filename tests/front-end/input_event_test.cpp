/*
 * Checks how InputEvent::parse turns one JSON body into either an InputEvent or a string that says
 * why it was refused. The first test reads well-formed bodies through parsed(), which fails the
 * test if a body is refused, and compares the fields each kind fills. The refusal tests call parse
 * directly, because there the string is the wanted result. The last two tests cover limits that
 * depend on content: how deeply a push payload may nest, and when typed text counts as a paste.
 */
#include "input_event.h"

#include <gtest/gtest.h>

namespace frontend {
namespace input_event_test {
namespace {

using Kind = InputEvent::Kind;

// A refused body is recorded as a failure along with its reason, and a default InputEvent comes
// back, so the caller's remaining expectations still run. ADD_FAILURE fits here because the fatal
// ASSERT macros cannot be used in a function that returns a value.
InputEvent parsed(const std::string& body) {
    auto result = InputEvent::parse(body);
    if (auto* problem = std::get_if<std::string>(&result)) ADD_FAILURE() << body << ": " << *problem;
    return std::get_if<InputEvent>(&result) ? std::get<InputEvent>(result) : InputEvent{};
}

TEST(InputEvent, ReadsEveryKindThePageSends) {
    const InputEvent tap = parsed(R"({"kind":"tap","x":32,"y":42.5})");
    EXPECT_EQ(tap.kind, Kind::Tap);
    // The outer parentheses keep the comma inside the braces from splitting the macro's arguments.
    EXPECT_EQ(tap.point, (kit::Point{32, 42.5}));

    const InputEvent drag = parsed(R"({"kind":"drag","from":[200,500],"to":[190,300],"velocity":[0,-900]})");
    EXPECT_EQ(drag.kind, Kind::Drag);
    // A drag's start lands in point, the same field a tap uses; only its end has a field of its
    // own.
    EXPECT_EQ(drag.point, (kit::Point{200, 500}));
    EXPECT_EQ(drag.to, (kit::Point{190, 300}));
    EXPECT_EQ(drag.velocity, (kit::Point{0, -900}));
    // A drag may come without a velocity: it stops where it is.
    EXPECT_EQ(parsed(R"({"kind":"drag","from":[1,2],"to":[3,4]})").velocity, (kit::Point{}));
    const InputEvent wheel = parsed(R"({"kind":"wheel","at":[187,400],"delta":[0,-120],"gesture":7})");
    EXPECT_EQ(wheel.kind, Kind::Wheel);
    EXPECT_EQ(wheel.point, (kit::Point{187, 400}));
    EXPECT_EQ(wheel.delta, (kit::Point{0, -120}));
    EXPECT_EQ(wheel.gesture, 7);
    // The places the finger passed, for views that follow it.
    EXPECT_EQ(parsed(R"({"kind":"drag","from":[1,2],"to":[9,9],"path":[[3,4],[5,6.5]]})").path,
              (std::vector<kit::Point>{{3, 4}, {5, 6.5}}));
    // Like the velocity, a path may be left out and then reads as empty, but the refusals below
    // show that a malformed one rejects the whole drag.
    EXPECT_TRUE(parsed(R"({"kind":"drag","from":[1,2],"to":[3,4]})").path.empty());

    EXPECT_EQ(parsed(R"({"kind":"type","text":"演示demo"})").text, "演示demo");
    const InputEvent paste = parsed(R"({"kind":"paste","text":"12ab"})");
    EXPECT_EQ(paste.kind, Kind::Paste);
    EXPECT_EQ(paste.text, "12ab");
    EXPECT_EQ(parsed(R"({"kind":"key","key":"backspace"})").key, InputEvent::Key::Backspace);
    EXPECT_EQ(parsed(R"({"kind":"key","key":"return"})").key, InputEvent::Key::Return);
    EXPECT_EQ(parsed(R"({"kind":"background"})").kind, Kind::Background);
    EXPECT_EQ(parsed(R"({"kind":"foreground"})").kind, Kind::Foreground);
    EXPECT_FALSE(parsed(R"({"kind":"network","on":false})").on);

    const InputEvent push = parsed(R"({"kind":"push","payload":{"type":"3","bidId":"2001"}})");
    EXPECT_EQ(push.kind, Kind::Push);
    EXPECT_EQ(push.payload["bidId"], "2001");

    EXPECT_EQ(parsed(R"({"kind":"alertButton","index":1})").index, 1);
    EXPECT_EQ(parsed(R"({"kind":"sheetButton","index":0})").kind, Kind::SheetButton);
    EXPECT_EQ(parsed(R"({"kind":"alertField","index":0})").kind, Kind::AlertField);
    // The screen's name arrives under "name" but is kept in text, the field that typed and pasted
    // text also use.
    EXPECT_EQ(parsed(R"({"kind":"openScreen","name":"LoginViewController"})").text, "LoginViewController");
    EXPECT_EQ(parsed(R"({"kind":"closeScreen"})").kind, Kind::CloseScreen);
}

TEST(InputEvent, RefusesWhatCannotBeDelivered) {
    // Many of these are near misses of bodies accepted above: a wheel without its gesture, a point
    // with one number, a number sent as a string. The index 99999999999 is a whole number but
    // exceeds 2147483647, the largest 32-bit int.
    const char* refused[] = {
        "not json",
        "[1, 2]",
        R"({"x":1,"y":2})",
        R"({"kind":"pinch"})",
        R"({"kind":"tap","x":1})",
        R"({"kind":"tap","x":"1","y":2})",
        R"({"kind":"drag","from":[1,2]})",
        R"({"kind":"wheel","at":[1,2],"delta":[0,120]})",
        R"({"kind":"wheel","at":[1,2],"delta":[0],"gesture":1})",
        R"({"kind":"wheel","delta":[0,120],"gesture":1})",
        R"({"kind":"wheel","at":[1,2],"delta":[0,120],"gesture":"first"})",
        R"({"kind":"drag","from":[1],"to":[3,4]})",
        R"({"kind":"drag","from":[1,2],"to":[3,4],"velocity":"fast"})",
        R"({"kind":"drag","from":[1,2],"to":[3,4],"path":[[1,2],[3]]})",
        R"({"kind":"drag","from":[1,2],"to":[3,4],"path":[5,6]})",
        R"({"kind":"type","text":""})",
        R"({"kind":"type"})",
        R"({"kind":"paste","text":""})",
        R"({"kind":"paste","text":12})",
        R"({"kind":"type","text":"a","inputType":5})",
        R"({"kind":"key","key":"escape"})",
        R"({"kind":"network"})",
        R"({"kind":"push","payload":"3"})",
        R"({"kind":"alertButton","index":-1})",
        R"({"kind":"alertButton","index":1.5})",
        R"({"kind":"alertButton","index":99999999999})",
        R"({"kind":"openScreen","name":""})",
    };
    for (const char* body : refused) {
        const auto result = InputEvent::parse(std::string(body));
        // This has to be an ASSERT: std::get on the next line would throw if the variant held an
        // event.
        ASSERT_TRUE(std::holds_alternative<std::string>(result)) << body;
        EXPECT_FALSE(std::get<std::string>(result).empty()) << body;
    }
}

TEST(InputEvent, RefusesNestingPastTheReadersBoundWithoutCrashing) {
    // Nests depth empty arrays as the payload's title, so depth 2 gives "title":[[]]. The type
    // follows the nest, so reading it back shows that parsing went on past the arrays.
    const auto push = [](std::size_t depth) {
        return R"({"kind":"push","payload":{"title":)" + std::string(depth, '[') + std::string(depth, ']') +
               R"(,"type":"3"}})";
    };
    // The event and its payload are two levels.
    EXPECT_EQ(parsed(push(kit::kMaxJsonDepth - 2)).payload["type"], "3");
    // One array more than the accepted case puts the total one level over the bound. The second
    // depth is far beyond it, where unbounded recursion could exhaust the stack.
    for (const std::size_t depth : {kit::kMaxJsonDepth - 1, std::size_t{100'000}}) {
        const auto result = InputEvent::parse(push(depth));
        ASSERT_TRUE(std::holds_alternative<std::string>(result)) << depth;
        EXPECT_EQ(std::get<std::string>(result), "the event is not JSON") << depth;
    }
}

// The page says how its input took a text: one key puts in one character;
// text that came in whole is one change, a paste, whatever road it took.
TEST(InputEvent, TextThatCameInWholeIsAPaste) {
    struct Case {
        const char* body;
        Kind kind;
    };
    // With insertText, length decides, counted in characters and not bytes: the emoji takes four
    // bytes in UTF-8 yet stays Type, while "ab" becomes Paste. The other input types listed give
    // Paste even for the single character "1".
    const Case cases[] = {
        // Composed by an input method (no input type), or sent by a test.
        {R"({"kind":"type","text":"演示"})", Kind::Type},
        {R"({"kind":"type","text":"a","inputType":"insertText"})", Kind::Type},
        {R"({"kind":"type","text":"😀","inputType":"insertText"})", Kind::Type},
        {R"({"kind":"type","text":"ab","inputType":"insertText"})", Kind::Paste},
        {R"({"kind":"type","text":"1","inputType":"insertFromPaste"})", Kind::Paste},
        {R"({"kind":"type","text":"12元","inputType":"insertFromDrop"})", Kind::Paste},
        {R"({"kind":"type","text":"word","inputType":"insertReplacementText"})", Kind::Paste},
    };
    for (const auto& c : cases) {
        const InputEvent event = parsed(c.body);
        EXPECT_EQ(event.kind, c.kind) << c.body;
        // Turning a type event into a paste must leave its text alone, so the expected value is
        // read straight from the body.
        EXPECT_EQ(event.text, kit::Json::parse(c.body)["text"].get<std::string>()) << c.body;
    }
}

}  // namespace
}  // namespace input_event_test
}  // namespace frontend
