/*
 * Checks the JSON that ScreenState::capture builds for the page: the controllers and views
 * showing, alerts, sheets, focus, text widths, line breaks and fonts. The tests mostly put views
 * on the fixture's window, capture once and read the result, finding a view's dump by its text
 * through dumpShowing. Expected widths and lines are worked out with kit's own measuring
 * functions, so they follow the fonts in use. One test goes through FrontEnd::publishState
 * instead, to read the string as it is published. The main bundle's path and the network flag are
 * shared by the whole process, so the tests that change them put them back.
 */
#include "screen_state.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "front_end.h"
#include "front_end_fixture.h"
#include "kit/foundation/bundle.h"
#include "kit/foundation/run_loop.h"
#include "kit/foundation/text.h"
#include "kit/net/reachability.h"
#include "kit/testing/driver.h"
#include "kit/ui/attributed_string.h"
#include "kit/ui/font_book.h"
#include "kit/ui/label.h"
#include "kit/ui/text_field.h"
#include "kit/ui/text_metrics.h"
#include "kit/widgets/side_menu_controller.h"

namespace frontend {
namespace screen_state_test {
namespace {

// Adds nothing to the fixture and gives these tests a suite name of their own. The picture test is
// a plain TEST, as it works on the bundle's files and a list of names with no screen up.
class ScreenStateTest : public testing::FrontEndTest {};

TEST_F(ScreenStateTest, TellsThePageWhatTheScreenShows) {
    kit::Json state = ScreenState::capture();
    EXPECT_EQ(state["screen"], kit::Json::parse(R"({"width":375.0,"height":667.0})"));
    EXPECT_EQ(state["application"]["state"], "active");
    EXPECT_EQ(state["network"], true);
    EXPECT_EQ(state["statusBar"]["style"], "lightContent");
    EXPECT_EQ(state["screenClass"], "HomeViewController");
    EXPECT_EQ(state["controllers"]["class"], "MainContainer");
    ASSERT_EQ(state["windows"].size(), 1u);
    // kit's dump, with the width kit measures each text at.
    kit::Json dump = window()->dump();
    // addTextWidths writes into both arguments: the widths go into the dump in place, and the
    // fonts met on the way are gathered in this object. It has to run before the comparison, since
    // a bare window dump lacks what capture adds.
    kit::Json fonts = kit::Json::object();
    ScreenState::addTextWidths(dump, fonts);
    EXPECT_EQ(state["windows"][0], dump);
    EXPECT_EQ(state["fonts"], fonts);
    EXPECT_TRUE(state["alerts"].empty());
    EXPECT_TRUE(state["focus"].is_null());
    // Resource pictures come with their sizes, by name.
    ASSERT_TRUE(state["imageSizes"].contains("ic_account_normal"));
    EXPECT_EQ(state["imageSizes"]["ic_account_normal"].size(), 2u);

    // The flag outlives the test, so it is set back to true below. The check between is an EXPECT,
    // which carries on after a failure and so still reaches the reset.
    kit::Reachability::setNetworkAvailable(false);
    EXPECT_EQ(ScreenState::capture()["network"], false);
    kit::Reachability::setNetworkAvailable(true);
}

// The page draws a resource picture only when told that the bundle has its
// file; every other name shown gets the placeholder the end-to-end runs look for.
TEST(ScreenStatePictures, NamesOnlyThePicturesWhoseFilesTheBundleHolds) {
    const auto saved = kit::Bundle::main().resourcePath();
    // The process id keeps test processes running at the same time out of each other's directory.
    const auto root =
        std::filesystem::temp_directory_path() / ("screen_state_test-" + std::to_string(::getpid()));
    std::filesystem::create_directories(root / "images" / "Icons.bundle");
    // The list and the files disagree on purpose: "missing" is listed here but gets no file, while
    // unknown.png below gets a file but is not listed. Neither may be named in the result.
    std::ofstream(root / "images.json")
        << R"({"drawn": [1, 1], "sharp": [1, 1], "Icons.bundle/card": [1, 1],)"
        << R"( "missing": [1, 1]})";
    std::ofstream(root / "images" / "drawn.png") << "png";
    // This picture exists at double scale only, and must still be reported under its plain name,
    // "sharp".
    std::ofstream(root / "images" / "sharp@2x.png") << "png";
    std::ofstream(root / "images" / "Icons.bundle" / "card.png") << "png";
    std::ofstream(root / "images" / "unknown.png") << "png";
    kit::Bundle::main().setResourcePath(root);

    // Asks about all five names, so that what is left out is left out by picturedImages and not by
    // the question.
    const auto sizes = kit::Json::parse(
        R"({"drawn": [1, 1], "sharp": [1, 1], "Icons.bundle/card": [1, 1], "missing": [1, 1], "unknown": [1, 1]})");
    auto named = ScreenState::picturedImages(sizes).get<std::vector<std::string>>();
    // Sorting makes the comparison independent of the order the names come in. Capitals sort
    // before small letters by byte, which puts "Icons.bundle/card" first in the expected list.
    std::sort(named.begin(), named.end());

    // The path goes back before the directory is removed, so the shared bundle is not left
    // pointing at files that are gone.
    kit::Bundle::main().setResourcePath(saved);
    std::filesystem::remove_all(root);
    EXPECT_EQ(named, (std::vector<std::string>{"Icons.bundle/card", "drawn", "sharp"}));
}

TEST_F(ScreenStateTest, TheMenuShowingIsTheScreenTheUserSees) {
    auto menu = kit::SideMenuController::containing(*mw::TabViewController::shareTableView());
    ASSERT_NE(menu, nullptr);
    menu->presentMenuViewController();
    // Lets time pass for the menu to come in before the state is read.
    advance(1);
    EXPECT_EQ(ScreenState::capture()["screenClass"], "LeftMenuViewController");
}

TEST_F(ScreenStateTest, AlertsSheetsAndTheFocusAreThePagesToDraw) {
    auto alert = kit::make<kit::AlertView>("验证码", "", std::weak_ptr<kit::AlertViewDelegate>(), "取消",
                                           std::vector<std::string>{"确定"});
    // The style is set before show(), because the next check expects the field to be there as soon
    // as the alert is up.
    alert->alertViewStyle = kit::AlertViewStyle::SecureTextInput;
    alert->show();
    // A shown alert holds the field of its style before its screen asks for it.
    ASSERT_EQ(ScreenState::capture()["alerts"][0]["fields"].size(), 1u);
    EXPECT_EQ(ScreenState::capture()["alerts"][0]["fields"][0]["secure"], true);
    auto field = alert->textFieldAtIndex(0);
    field->placeholder = "6位数字";
    field->keyboardType = kit::KeyboardType::NumberPad;
    field->becomeFirstResponder();
    field->typeText("12");

    // The sheet comes up while the alert's field has the focus, so the one capture below must
    // report the alert, the sheet and the focus together.
    auto sheet = kit::make<kit::ActionSheet>("分享", std::weak_ptr<kit::ActionSheetDelegate>(), "取消",
                                             "删除", std::vector<std::string>{"微信"});
    sheet->showInView(window());

    const kit::Json state = ScreenState::capture();
    const kit::Json& shown = state["alerts"][0];
    EXPECT_EQ(shown["title"], "验证码");
    EXPECT_EQ(shown["buttons"], kit::Json::parse(R"(["取消","确定"])"));
    EXPECT_EQ(shown["cancelButtonIndex"], 0);
    EXPECT_EQ(shown["fields"][0]["text"], "\u2022\u2022");  // a secure field shows dots only
    // The two kinds order their buttons differently. An alert lists its cancel button first, at
    // index 0; a sheet lists the destructive one first and cancel last, so here index 0 is "删除".
    EXPECT_EQ(state["actionSheets"][0]["buttons"], kit::Json::parse(R"(["删除","微信","取消"])"));
    EXPECT_EQ(state["actionSheets"][0]["destructiveButtonIndex"], 0);
    EXPECT_EQ(state["focus"]["placeholder"], "6位数字");
    EXPECT_EQ(state["focus"]["keyboard"], "numberPad");
    EXPECT_EQ(state["focus"]["secure"], true);
}

// The view dump in the state whose text (or placeholder) is `text`.
const kit::Json* dumpShowing(const kit::Json& dump, const std::string& text) {
    // Searches depth first, a view before its subviews, and returns the first match, so a test
    // needs texts that nothing else on the screen shows. A missing key counts as "", so an empty
    // `text` would match nearly at once. The pointer returned points into `dump` and lasts only as
    // long as it does.
    if (dump.value("text", "") == text || dump.value("placeholder", "") == text) return &dump;
    const auto subviews = dump.find("subviews");
    if (subviews == dump.end()) return nullptr;
    for (const auto& child : *subviews) {
        if (const auto* found = dumpShowing(child, text)) return found;
    }
    return nullptr;
}

// The page is held to draw each text at the width kit measured it at, in the
// table's font kit measured it in.
TEST_F(ScreenStateTest, EachTextCarriesTheWidthKitMeasuresItAtAndTheFontItIsDrawnIn) {
    const kit::Font bold = kit::Font::named("Arial-BoldMT", 15);
    // The frame is 20 wide, far narrower than the text, so a width clipped to the frame would fail
    // the check.
    auto plain = kit::make<kit::Label>(kit::Rect(0, 0, 20, 20));
    plain->setFont(bold);
    plain->setText("年利率 12.5% iiii WWWW");
    // Runs in other fonts: measured in each run's own.
    const kit::Font base = kit::Font::named("STHeitiSC-Light", 12);
    const kit::Font big = kit::Font::named("Helvetica-Bold", 20);
    kit::AttributedString attributed("已投 30% of it");
    // The range starts at 3 and is 3 long: after "已投 " it covers "30%", leaving the text on both
    // sides in the base font.
    attributed.addFont(big, kit::Range{3, 3});
    auto runs = kit::make<kit::Label>(kit::Rect(0, 30, 20, 20));
    runs->setFont(base);
    runs->setAttributedText(attributed);
    // A field shows its placeholder until it has a text.
    auto empty = kit::make<kit::TextField>(kit::Rect(0, 60, 200, 30));
    empty->font = kit::Font::named("Custom-Bold", 14);
    empty->placeholder = "请输入金额";
    auto filled = kit::make<kit::TextField>(kit::Rect(0, 90, 200, 30));
    filled->font = kit::Font::named("Arial", 14);
    filled->placeholder = "not shown";
    for (const auto& view : std::vector<std::shared_ptr<kit::View>>{plain, runs, empty, filled}) {
        window()->addSubview(view);
    }
    kit::testing::Driver driver;
    // The field must be in the window before the driver types into it. Once it holds "1000.00",
    // that text is what gets measured and not the placeholder.
    ASSERT_TRUE(driver.type(filled, "1000.00"));

    const kit::Json state = ScreenState::capture();
    struct Case {
        const char* what;
        std::string shown;
        double width;
    };
    const std::vector<Case> cases = {
        {"a label, whatever its frame", "年利率 12.5% iiii WWWW",
         kit::textWidth("年利率 12.5% iiii WWWW", bold)},
        {"an attributed label", "已投 30% of it", attributed.size(base).width},
        {"a field's placeholder", "请输入金额", kit::textWidth("请输入金额", empty->font)},
        {"a field's text", "1000.00", kit::textWidth("1000.00", filled->font)},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.what);
        const kit::Json* shown = dumpShowing(state["windows"][0], row.shown);
        // Ends the test here, since the lines below dereference the pointer.
        ASSERT_NE(shown, nullptr);
        ASSERT_TRUE(shown->contains("textWidth"));
        EXPECT_DOUBLE_EQ((*shown)["textWidth"].get<double>(), row.width);
    }
    // Attributed runs in another font measure otherwise than the label's font alone.
    EXPECT_NE(attributed.size(base).width, kit::textWidth("已投 30% of it", base));
    // The map goes from the font name a view asked for to the face its text is drawn in. Arial and
    // Helvetica-Bold map to themselves; STHeitiSC-Light and Custom-Bold fall back to the system
    // font, the latter to its bold face. Helvetica-Bold is used by a run only, so fonts inside
    // attributed text must be gathered too.
    EXPECT_EQ(state["fonts"]["Arial-BoldMT"], "Arial-BoldMT");
    EXPECT_EQ(state["fonts"]["Helvetica-Bold"], "Helvetica-Bold");
    EXPECT_EQ(state["fonts"]["STHeitiSC-Light"], ".SystemFont");
    EXPECT_EQ(state["fonts"]["Custom-Bold"], ".SystemFont-Bold");
    EXPECT_EQ(state["fonts"]["Arial"], "Arial");
}

TEST_F(ScreenStateTest, TextThatIsNotUtf8IsPublishedReplacedNotThrownOn) {
    // A text cut inside a character, and bytes a reply could carry.
    const std::string cut = std::string("长长").substr(0, 4);
    auto label = kit::make<kit::Label>(kit::Rect(0, 0, 200, 20));
    label->setText(cut);
    window()->addSubview(label);
    // Three kinds of bad bytes: 0xFF and 0xC0 can stand nowhere in UTF-8, and 0xE9 opens a
    // three-byte character that the end of the string cuts off.
    auto alert = kit::make<kit::AlertView>("\xFF标题", "说明\xC0", std::weak_ptr<kit::AlertViewDelegate>(),
                                           "取消", std::vector<std::string>{"确\xE9"});
    alert->show();

    FrontEnd frontEnd{kit::RunLoop::main()};
    // Fatal on a throw, because without a published state there is nothing to read below.
    ASSERT_NO_THROW(frontEnd.publishState());
    const std::string published = frontEnd.publisher().latest().state;
    const kit::Json state = kit::parseJson(published);
    ASSERT_FALSE(state.is_discarded());
    // Each "长" takes three bytes, so the four-byte cut holds one whole character and the first
    // byte of the next. That stray byte becomes a single U+FFFD and the whole character stays.
    EXPECT_NE(published.find("长\uFFFD"), std::string::npos);
    EXPECT_EQ(state["alerts"][0]["title"], "\uFFFD标题");
    EXPECT_EQ(state["alerts"][0]["message"], "说明\uFFFD");
    EXPECT_EQ(state["alerts"][0]["buttons"][1], "确\uFFFD");
}

// The page draws a label of several lines on kit's own lines: each with where
// it starts in the text (UTF-16 units, as the page counts its runs) and its
// width without the spaces that hang at its end.
TEST_F(ScreenStateTest, ALabelOfSeveralLinesCarriesTheLinesKitBreaksItInto) {
    const kit::Font font = kit::Font::systemFont(14);
    struct Row {
        const char* what;
        std::string text;
        int lines;
        kit::LineBreak wrapping;
    };
    // The emoji is one character but two UTF-16 units, so it tells the two ways of counting apart.
    // In the last row the third paragraph starts at unit 18: 16 units of first line, then two
    // newlines. Counted in characters it would be 17.
    const std::vector<Row> rows = {
        {"word wrapping", "您的借款申请（编号：2004）已提交，我们将在三个工作日内完成审核。", 0,
         kit::LineBreak::WordWrapping},
        {"character wrapping", "借款金额 1,000,000元，年利率 12.5%，按月付息。", 3,
         kit::LineBreak::CharWrapping},
        {"paragraphs and an astral character", "第一行 😀 Marrowell\n\n第三行，后面还有一些字", 0,
         kit::LineBreak::TruncatingTail},
    };
    constexpr double kWidth = 100;
    std::vector<std::shared_ptr<kit::Label>> labels;
    for (std::size_t index = 0; index < rows.size(); ++index) {
        auto label = kit::make<kit::Label>(kit::Rect(0, 40.0 * static_cast<double>(index), kWidth, 40));
        label->setFont(font);
        label->setNumberOfLines(rows[index].lines);
        label->setLineBreakMode(rows[index].wrapping);
        label->setText(rows[index].text);
        window()->addSubview(label);
        labels.push_back(label);
    }
    // The line count is left at its default here. The text has 11 full-width characters at 14
    // points, about 154 wide against a frame of 100, yet the label must carry no lines of its own.
    auto single = kit::make<kit::Label>(kit::Rect(0, 200, kWidth, 20));
    single->setFont(font);
    single->setText("一行的标签，一行的标签");
    window()->addSubview(single);

    const kit::Json state = ScreenState::capture();
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        const kit::Json* shown = dumpShowing(state["windows"][0], row.text);
        ASSERT_NE(shown, nullptr);
        ASSERT_TRUE(shown->contains("textLines"));
        // wrapText is given no line limit, so this holds every line the text breaks into, also for
        // the row whose label sets a limit of 3.
        const auto expected = kit::wrapText(row.text, font, kWidth, kit::wrapModeFor(row.wrapping));
        const kit::Json& lines = (*shown)["textLines"];
        ASSERT_EQ(lines.size(), expected.size());
        const std::u16string units = kit::text::toUtf16(row.text);
        for (std::size_t index = 0; index < expected.size(); ++index) {
            // Each line is an array of three: its start in UTF-16 units, its text and its width.
            const auto start = lines[index][0].get<std::size_t>();
            const std::string line = lines[index][1].get<std::string>();
            EXPECT_EQ(line, expected[index]);
            // Cutting the line's own length out of the whole text at `start` must give the line
            // back, which proves the offset without working it out a second time.
            EXPECT_EQ(kit::text::fromUtf16(units.substr(start, kit::text::toUtf16(line).size())), line);
            // The line's text keeps its trailing spaces but its width leaves them out, so a space
            // hanging past the edge does not push the width over kWidth.
            std::string kept = line;
            while (!kept.empty() && kept.back() == ' ') kept.pop_back();
            EXPECT_DOUBLE_EQ(lines[index][2].get<double>(), kit::textWidth(kept, font));
            EXPECT_LE(lines[index][2].get<double>(), kWidth);
        }
    }
    const kit::Json* oneLine = dumpShowing(state["windows"][0], single->text());
    ASSERT_NE(oneLine, nullptr);
    EXPECT_FALSE(oneLine->contains("textLines"));
}

// A text is measured again only when it, its font or its frame changed: the
// front end publishes every turn, and a screen of long texts would be
// measured whole on each.
TEST_F(ScreenStateTest, ATextIsMeasuredAgainOnlyWhenItOrItsFontOrFrameChanged) {
    // Reads a running count of the characters shaped by the shared font book. Comparing two
    // readings shows whether any measuring was done between them, with no need for timing.
    const auto shaped = [] { return kit::FontBook::shared().shaped().characters; };
    // Words too long for the faces' own cache of short texts.
    std::string text;
    // Makes 12 words of 72 letters and a number each, 890 characters in all with the spaces. The
    // numbers make the words differ, so a result kept for one cannot serve another.
    for (int i = 0; i < 12; ++i) {
        for (int times = 0; times < 8; ++times) text += "Marrowell";
        text += std::to_string(i) + " ";
    }
    auto label = kit::make<kit::Label>(kit::Rect(0, 0, 150, 200));
    label->setFont(kit::Font::named("Arial", 13));
    label->setNumberOfLines(0);
    label->setText(text);
    window()->addSubview(label);
    const kit::Json first = ScreenState::capture();
    // Read after the first capture, so the measuring that one has to do is not counted.
    const std::size_t before = shaped();
    EXPECT_EQ(ScreenState::capture()["windows"], first["windows"]);
    EXPECT_EQ(shaped(), before) << "a text measured again though nothing changed";

    // Only the width changes, from 150 to 170. The text and its font stay the same, so new shaping
    // and different lines can come only from the frame.
    label->setFrame(kit::Rect(0, 0, 170, 200));
    const kit::Json wider = ScreenState::capture();
    EXPECT_GT(shaped(), before) << "a label's lines not laid out again in its new frame";
    EXPECT_NE(dumpShowing(wider["windows"][0], text)->at("textLines"),
              dumpShowing(first["windows"][0], text)->at("textLines"));
    // A fresh reading, so the shaping done for the new frame cannot pass for the shaping the
    // changed text calls for.
    const std::size_t afterFrame = shaped();
    label->setText(text + "!");
    (void)ScreenState::capture();
    EXPECT_GT(shaped(), afterFrame) << "a changed text not measured again";
}

}  // namespace
}  // namespace screen_state_test
}  // namespace frontend
