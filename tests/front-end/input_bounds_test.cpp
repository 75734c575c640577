#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <iostream>
#include <memory>
#include <string>
#include <variant>
#include <vector>

#include "drawn_text_bound.h"
#include "front_end.h"
#include "front_end_fixture.h"
#include "input_event.h"
#include "input_limit.h"
#include "input_router.h"
#include "kit/foundation/run_loop.h"
#include "kit/foundation/text.h"
#include "kit/testing/driver.h"
#include "kit/ui/alert_view.h"
#include "kit/ui/attributed_string.h"
#include "kit/ui/label.h"
#include "kit/ui/search_bar.h"
#include "kit/ui/text_field.h"
#include "kit/ui/text_metrics.h"
#include "kit/ui/text_view.h"
#include "screen_gallery.h"
#include "screen_state.h"
#include "stand_in_gallery_fixture.h"
#include "text_prefix.h"
#include "turn_bound.h"

namespace frontend {
namespace input_bounds_test {
namespace {

using kit::Json;
using Work = kit::MainLoopTurn::Work;

constexpr std::size_t kMegabyte = 1024 * 1024;

// `piece` repeated to at least `bytes` bytes.
std::string repeatedTo(const std::string& piece, std::size_t bytes) {
    std::string text;
    text.reserve(bytes + piece.size());
    while (text.size() < bytes) text += piece;
    return text;
}

std::string times(const std::string& piece, std::size_t count) {
    std::string text;
    for (std::size_t i = 0; i < count; ++i) text += piece;
    return text;
}

// ---- Cutting between characters

struct Cut {
    const char* id;
    std::string text;
    std::size_t units;
    std::string kept;
};

TEST(TextPrefixTest, CutsBetweenCharactersAsAPersonReadsThem) {
    const Cut cuts[] = {
        {"ShortTextWhole", "abc", 5, "abc"},
        {"Letters", "abcdef", 4, "abcd"},
        // Three bytes each: a cut by bytes would keep one and a third.
        {"ChineseWhole", "中文字符", 3, "中文字"},
        {"PairNotSplit", "a😀b", 2, "a"},
        {"MarkStaysWithItsLetter", "ae\u0301", 2, "a"},
        {"JoinedFamilyWhole", "a👨‍👩‍👧‍👦", 6, "a"},
        {"FlagsInPairs", "🇨🇳🇯🇵", 6, "🇨🇳"},
        {"LineBreakOfTwoWhole", "a\r\nb", 2, "a"},
        // The one character is longer than the cut: cut between its code points.
        {"LetterUnderAThousandAccents", "a" + times("\u0301", 1000), 10, "a" + times("\u0301", 9)},
        // Bytes that are no UTF-8: one unit for each run kit reads as U+FFFD.
        {"BrokenBytes",
         "\xC0\xAF"
         "ab",
         3,
         "\xC0\xAF"
         "a"},
        {"CutOffSequence",
         "c\xF0\x9F"
         "d",
         2, "c\xF0\x9F"},
        {"Nothing", "abc", 0, ""},
    };
    for (const Cut& cut : cuts) {
        EXPECT_EQ(std::string(textPrefix16(cut.text, cut.units)), cut.kept) << cut.id;
    }
}

// ---- The door: what an input takes of a text from the page

// A field's filter that takes digits only, and what it was offered.
class DigitsOnly : public kit::TextFieldDelegate {
  public:
    bool shouldChangeCharactersInRange(kit::TextField&, kit::Range, const std::string& replacement) override {
        offered.push_back(replacement);
        return replacement.find_first_not_of("0123456789") == std::string::npos;
    }
    std::vector<std::string> offered;
};

class InputBoundsTest : public testing::FrontEndTest {
  protected:
    Json send(const Json& message) {
        auto parsed = InputEvent::parse(message.dump());
        EXPECT_TRUE(std::holds_alternative<InputEvent>(parsed)) << std::get<std::string>(parsed);
        if (!std::holds_alternative<InputEvent>(parsed)) return Json();
        Json result = router.apply(std::get<InputEvent>(parsed));
        drain();
        return result;
    }
    // An input laid on the window, with the keyboard.
    template <class Input>
    std::shared_ptr<Input> focused(std::shared_ptr<Input> input) {
        window()->addSubview(input);
        EXPECT_TRUE(input->becomeFirstResponder());
        return input;
    }

    ScreenGallery gallery;
    InputRouter router{gallery};
};

// Each kind of input takes a megabyte from the page only as far as it holds,
// by either road a text takes in whole, cut between characters.
TEST_F(InputBoundsTest, EachInputTakesOfAMegabyteWhatItsKindHolds) {
    enum class Kind { Field, PadField, SecureField, TextView };
    struct Row {
        const char* id;
        Kind kind;
        std::string held;   // what the input holds first
        std::string piece;  // repeated to a megabyte
        Json event;         // the event's road, its text added
        std::string after;  // what the input then holds
    };
    const Json paste{{"kind", "paste"}};
    const Json composed{{"kind", "type"}};  // an input method's text, no input type
    const Row rows[] = {
        {"LettersPasted", Kind::Field, "", "ab", paste, times("ab", InputLimit::kFieldLength / 2)},
        {"LettersComposed", Kind::Field, "", "ab", composed, times("ab", InputLimit::kFieldLength / 2)},
        {"DigitsOnAPad", Kind::PadField, "", "7", paste, times("7", InputLimit::kPadLength)},
        {"Password", Kind::SecureField, "", "pw", paste, times("pw", InputLimit::kFieldLength / 2)},
        {"Letter", Kind::TextView, "", "信", paste, times("信", InputLimit::kTextViewLength)},
        {"ChineseAfterALetter", Kind::Field, "x", "中", paste,
         "x" + times("中", InputLimit::kFieldLength - 1)},
        // 63 units of room: the 32nd emoji's two units would not go in.
        {"EmojiAtAnOddRoom", Kind::Field, "x", "😀", paste,
         "x" + times("😀", (InputLimit::kFieldLength - 1) / 2)},
        {"AccentedLetters", Kind::Field, "x", "e\u0301", paste,
         "x" + times("e\u0301", (InputLimit::kFieldLength - 1) / 2)},
        {"FullField", Kind::Field, times("a", InputLimit::kFieldLength), "b", paste,
         times("a", InputLimit::kFieldLength)},
    };
    for (const Row& row : rows) {
        std::shared_ptr<kit::View> input;
        std::function<std::string()> text;
        if (row.kind == Kind::TextView) {
            auto textView = focused(kit::make<kit::TextView>(kit::Rect(20, 200, 300, 120)));
            textView->setText(row.held);
            text = [textView] { return textView->text(); };
            input = textView;
        } else {
            auto field = kit::make<kit::TextField>(kit::Rect(20, 200, 300, 40));
            if (row.kind == Kind::PadField) field->keyboardType = kit::KeyboardType::NumberPad;
            field->secureTextEntry = row.kind == Kind::SecureField;
            field->setText(row.held);
            focused(field);
            text = [field] { return field->text(); };
            input = field;
        }
        Json event = row.event;
        event["text"] = repeatedTo(row.piece, kMegabyte);
        const Json result = send(event);
        EXPECT_EQ(result.value("ok", false), true) << row.id << ": " << result.dump();
        EXPECT_EQ(result.value("handled", false), row.after != row.held) << row.id;
        EXPECT_EQ(text(), row.after) << row.id;
        EXPECT_LE(kit::text::length16(text()), InputLimit::of(*input)) << row.id;
        input->removeFromSuperview();
    }
}

// The cut text is one change the field's filter is asked about, as any
// paste is: a filter that refuses letters refuses them still.
TEST_F(InputBoundsTest, ACutPasteStillGoesThroughTheFieldsDelegate) {
    auto digits = std::make_shared<DigitsOnly>();
    auto field = kit::make<kit::TextField>(kit::Rect(20, 200, 300, 40));
    field->delegate = digits;
    focused(field);

    EXPECT_EQ(send({{"kind", "paste"}, {"text", repeatedTo("abc1", kMegabyte)}})["handled"], false);
    EXPECT_EQ(field->text(), "");
    EXPECT_EQ(send({{"kind", "paste"}, {"text", repeatedTo("12", kMegabyte)}})["handled"], true);
    EXPECT_EQ(field->text(), times("12", InputLimit::kFieldLength / 2));
    // Each paste was offered once, cut to the room the field had.
    EXPECT_EQ(digits->offered, (std::vector<std::string>{times("abc1", InputLimit::kFieldLength / 4),
                                                         times("12", InputLimit::kFieldLength / 2)}));
}

// ---- The state: what the page is handed of each text

class DrawnTextTest : public testing::FrontEndTest {
  protected:
    // The view laid over the Home screen, tagged for its dump to be found.
    template <class View>
    std::shared_ptr<View> shown(std::shared_ptr<View> view) {
        view->tag = kTag;
        window()->rootViewController()->view()->addSubview(view);
        return view;
    }
    static const Json* tagged(const Json& dump) {
        if (!dump.is_object()) return nullptr;
        if (dump.value("tag", 0) == kTag) return &dump;
        if (const auto subviews = dump.find("subviews"); subviews != dump.end() && subviews->is_array()) {
            for (const auto& child : *subviews) {
                if (const auto* found = tagged(child)) return found;
            }
        }
        return nullptr;
    }
    // The state as it is published, and the work of reading and writing it.
    Json capture() {
        std::string text;
        work = kit::testing::workOf("the state's capture", [&] {
            text = kit::jsonText(ScreenState::capture());
            kit::MainLoopTurn::count(Work::StateBytesSent, text.size());
        });
        return Json::parse(text);
    }
    const Json& dumpOf(const Json& state) {
        static const Json none;
        for (const auto& window : state["windows"]) {
            if (const auto* found = tagged(window)) return *found;
        }
        ADD_FAILURE() << "the view is not in the state";
        return none;
    }

    static constexpr int kTag = 4242;
    kit::MainLoopTurn::Counts work{};
};

std::shared_ptr<kit::Label> label(const std::string& text, int lines, const kit::Rect& frame) {
    auto made = kit::make<kit::Label>(frame);
    made->setFont(kit::Font::systemFont(14));
    made->setNumberOfLines(lines);
    made->setText(text);
    return made;
}

// A text that fills the screen and more is cut past what the page draws of
// it: the rest is neither measured nor sent, whatever its length.
TEST_F(DrawnTextTest, AViewsTextIsCutPastWhatTheScreenShowsOfIt) {
    const std::string megabyte = repeatedTo("文字 text ", kMegabyte);
    struct Row {
        const char* id;
        std::function<std::shared_ptr<kit::View>()> make;
    };
    const Row rows[] = {
        {"OneLine", [&] { return label(megabyte, 1, kit::Rect(20, 100, 200, 20)); }},
        {"ShrunkToFit",
         [&] {
             auto shrunk = label(megabyte, 1, kit::Rect(20, 100, 200, 20));
             shrunk->adjustsFontSizeToFitWidth = true;
             // The size it is drawn at, found as the phone lays it out
             // before it draws (kit keeps the measures).
             (void)shrunk->drawnScale();
             return shrunk;
         }},
        {"Lines", [&] { return label(megabyte, 0, kit::Rect(20, 100, 300, 120)); }},
        {"Runs",
         [&] {
             auto runs = label("", 0, kit::Rect(20, 100, 300, 120));
             kit::AttributedString attributed(megabyte);
             attributed.addFont(kit::Font::systemFont(10), kit::Range{4, kMegabyte});
             runs->setAttributedText(attributed);
             return runs;
         }},
        {"Password",
         [&] {
             auto password = kit::make<kit::TextField>(kit::Rect(20, 100, 300, 40));
             password->secureTextEntry = true;
             password->setText(megabyte);
             return password;
         }},
        {"TextView",
         [&] {
             auto letter = kit::make<kit::TextView>(kit::Rect(20, 100, 300, 160));
             letter->setText(megabyte);
             return letter;
         }},
    };
    const double screenWidth = app.mainScreenSize().width;
    for (const Row& row : rows) {
        auto view = shown(row.make());
        const Json state = capture();
        const Json& dump = dumpOf(state);
        const std::string text = dump.value("text", "");
        // What the page draws of it is all there: more than the screen's width
        // on one line, more lines than the view shows.
        if (dump.contains("textLines")) {
            EXPECT_GT(dump["textLines"].size() * kit::lineHeight(kit::Font::systemFont(14)), dump["frame"][3])
                << row.id;
        } else {
            EXPECT_GT(dump.value("textWidth", 0.0), screenWidth) << row.id;
        }
        if (!dump.value("secure", false)) {
            EXPECT_TRUE(megabyte.starts_with(text)) << row.id;
        }
        // And little more: a small part of the megabyte, measured and sent.
        EXPECT_LT(text.size(), 64 * 1024u) << row.id;
        for (const auto& run : dump.value("runs", Json::array())) {
            EXPECT_LE(run["range"][0].get<std::size_t>() + run["range"][1].get<std::size_t>(),
                      kit::text::length16(text))
                << row.id;
        }
        EXPECT_LT(kit::at(work, Work::CharactersMeasured), 64 * 1024u) << row.id;
        EXPECT_LT(kit::at(work, Work::StateBytesSent), 256 * 1024u) << row.id;
        view->removeFromSuperview();
    }
}

// A long text that its view shows whole, on one line past its frame or on
// the lines its frame holds, is handed on as it is.
TEST_F(DrawnTextTest, ALongButOrdinaryTextIsHandedOnWhole) {
    const std::string ordinary =
        "借款人承诺按期还款，如有逾期，平台将按照协议约定收取罚息并通知担保方代为偿还全部本息。";
    for (const int lines : {1, 0, 3}) {
        auto view = shown(label(ordinary, lines, kit::Rect(20, 100, 200, 60)));
        const Json state = capture();
        EXPECT_EQ(dumpOf(state).value("text", ""), ordinary) << lines << " lines";
        view->removeFromSuperview();
    }
}

// An alert's texts are cut as a view's are.
TEST_F(DrawnTextTest, AnAlertsMessageIsCutPastWhatTheScreenShowsOfIt) {
    const std::string megabyte = repeatedTo("提示 ", kMegabyte);
    auto alert = kit::make<kit::AlertView>(megabyte, megabyte, std::weak_ptr<kit::AlertViewDelegate>(),
                                           megabyte, std::vector<std::string>{"确定"});
    alert->show();
    const Json state = capture();
    ASSERT_EQ(state["alerts"].size(), 1u);
    const Json& shown = state["alerts"][0];
    for (const std::string text : {shown["title"], shown["message"], shown["buttons"][0]}) {
        EXPECT_TRUE(megabyte.starts_with(text));
        EXPECT_GT(text.size(), 1000u);
        EXPECT_LT(text.size(), 128 * 1024u);
    }
    EXPECT_EQ(shown["buttons"][1], "确定");
    EXPECT_LT(kit::at(work, Work::StateBytesSent), 512 * 1024u);
}

// ---- Megabyte pastes into the client's own fields

class GalleryStateTest : public testing::StandInGalleryTest {
  protected:
    // A field of the screen showing: by its placeholder, or the search bar's.
    std::shared_ptr<kit::TextField> fieldFor(const std::string& placeholder) {
        for (const auto& root : roots()) {
            kit::testing::Driver driver(root);
            for (const auto& bar : driver.findAll<kit::SearchBar>()) {
                if (placeholder.empty() && bar->isVisibleInTree()) return bar->searchField();
            }
            for (const auto& field : driver.findAll<kit::TextField>()) {
                if (!placeholder.empty() && field->placeholder == placeholder && field->isVisibleInTree())
                    return field;
            }
        }
        return nullptr;
    }
    bool paste(const std::string& text) {
        const auto event =
            InputEvent::parse(Json{{"kind", "type"}, {"text", text}, {"inputType", "insertFromPaste"}});
        return std::holds_alternative<InputEvent>(event) &&
               router.apply(std::get<InputEvent>(event)).value("ok", false);
    }
    // The longest run of `character` in any text of the state.
    static std::size_t longestRun(const Json& node, const std::string& character) {
        if (node.is_string()) {
            const std::string& text = node.get_ref<const std::string&>();
            std::size_t longest = 0;
            std::size_t run = 0;
            for (std::size_t at = 0; at + character.size() <= text.size();) {
                if (text.compare(at, character.size(), character) == 0) {
                    longest = std::max(longest, ++run);
                    at += character.size();
                } else {
                    run = 0;
                    ++at;
                }
            }
            return longest;
        }
        std::size_t longest = 0;
        if (node.is_structured()) {
            for (const auto& child : node) longest = std::max(longest, longestRun(child, character));
        }
        return longest;
    }

    FrontEnd frontEnd{kit::RunLoop::main()};
    InputRouter router{gallery};
    testing::TurnBound bounds;
};

// The tester's megabytes: pasted three times into a field, each paste a turn
// the front end publishes the screen after. The field takes what it holds,
// each turn measures and sends no more than the screen with a full field
// does, and the state carries no more of the paste than the field took.
TEST_F(GalleryStateTest, AMegabytePastedThriceCostsNoMoreThanAFullField) {
    struct Row {
        const char* id;
        const char* screen;
        const char* placeholder;  // empty: the screen's search bar
        std::string piece;        // one character, repeated to a megabyte
        std::size_t limit;
    };
    const Row rows[] = {
        {"LoginUserName", "LoginViewController", "请输入用户名", "x", InputLimit::kFieldLength},
        {"LoginPassword", "LoginViewController", "请输入密码", "x", InputLimit::kFieldLength},
        {"InvestmentSearch", "InvestmentViewController", "", "标", InputLimit::kFieldLength},
        {"RechargeAmount", "RechargeViewController", "请输入充值金额", "8", InputLimit::kPadLength},
        {"TenderAmount", "TenderOnceViewController", "0", "8", InputLimit::kPadLength},
    };
    // What a screen with a full field measures and sends in a turn, at most.
    constexpr std::size_t kMostMeasured = 4096;
    constexpr std::size_t kMostSent = 64 * 1024;
    bounds.limit(Work::CharactersMeasured, kMostMeasured);
    bounds.limit(Work::StateBytesSent, kMostSent);
    for (const Row& row : rows) {
        const std::string where = std::string(row.id) + ": ";
        ASSERT_TRUE(open(row.screen)) << row.id;
        answering = true;
        const auto field = fieldFor(row.placeholder);
        ASSERT_NE(field, nullptr) << row.id;
        ASSERT_TRUE(tapper.tap(field)) << row.id << ": " << tapper.lastRefusal();
        ASSERT_TRUE(field->isFirstResponder()) << row.id;
        const std::string pasted = repeatedTo(row.piece, kMegabyte);
        for (int time = 1; time <= 3; ++time) {
            bool took = false;
            EXPECT_TRUE(bounds.step(where + "paste " + std::to_string(time), [&] {
                took = paste(pasted);
                advance(0.3);
                frontEnd.publishState();
            }));
            EXPECT_TRUE(took) << where << "paste " << time;
        }
        const std::size_t held = kit::text::length16(field->text());
        EXPECT_GT(held, 0u) << row.id;
        EXPECT_LE(held, row.limit) << row.id;
        const Json state = Json::parse(frontEnd.publisher().latest().state);
        EXPECT_LE(longestRun(state, field->secureTextEntry ? "\u2022" : row.piece), row.limit) << row.id;
        answering = false;
        close();
    }
    std::cout << "Megabyte pastes: " << bounds.summary() << std::endl;
}

// ---- Every screen of the gallery

// The texts of `raw` that `cut` (the same dump, its texts cut) holds less
// of: each must still run past its frame on its one line, where the page
// stops drawing it, so that the page draws the screen as before. Answers how
// many were cut.
int checkCuts(const Json& raw, const Json& cut, const std::string& screen) {
    if (!raw.is_object()) return 0;
    int cuts = 0;
    for (const char* key : {"text", "placeholder", "title", "label", "details"}) {
        if (!raw.contains(key) || raw[key] == cut[key]) continue;
        ++cuts;
        const std::string& whole = raw[key].get_ref<const std::string&>();
        const std::string& kept = cut[key].get_ref<const std::string&>();
        const std::string what = screen + " cuts \"" + whole.substr(0, 80) + "\"";
        EXPECT_TRUE(whole.starts_with(kept)) << what;
        EXPECT_FALSE(raw.contains("lines")) << what << ", a text of several lines";
        const Json& font = raw.value("font", Json());
        if (!font.is_array()) {
            ADD_FAILURE() << what << ", drawn in the page's own style";
            continue;
        }
        const double width = kit::textWidth(kept, kit::Font::named(font[0], font[1]));
        EXPECT_GT(width, raw["frame"][2].get<double>()) << what << " within its frame";
    }
    if (raw.contains("subviews")) {
        for (std::size_t index = 0; index < raw["subviews"].size(); ++index)
            cuts += checkCuts(raw["subviews"][index], cut["subviews"][index], screen);
    }
    return cuts;
}

// With the demo data, every screen of the gallery is drawn from its state as
// it was before texts were cut: a text cut (a separator of hyphens far wider
// than its page) is cut past where its frame ends.
TEST_F(GalleryStateTest, EveryScreenIsDrawnAsWithItsTextsWhole) {
    const DrawnTextBound bound(app.mainScreenSize());
    int screens = 0;
    int cuts = 0;
    for (const auto& entry : gallery.entries()) {
        if (!open(entry.name)) {
            ADD_FAILURE() << entry.name << " did not open";
            close();
            continue;
        }
        ++screens;
        for (const auto& window : app.windows()) {
            if (!window || window->hidden) continue;
            window->layoutIfNeeded();
            const Json raw = window->dump();
            Json cut = raw;
            bound.cut(cut);
            cuts += checkCuts(raw, cut, entry.name);
        }
        for (const auto& alert : kit::AlertView::visibleAlerts()) {
            Json texts{
                {"title", alert->title}, {"message", alert->message}, {"buttons", alert->buttonTitles()}};
            EXPECT_EQ(bound.cutModal(texts), 0u) << entry.name;
        }
        close();
    }
    EXPECT_EQ(screens, static_cast<int>(gallery.entries().size()));
    std::cout << "Gallery texts: " << cuts << " cut past their frames on " << screens << " screens"
              << std::endl;
}

}  // namespace
}  // namespace input_bounds_test
}  // namespace frontend
