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
#include "kit/net/reachability.h"
#include "kit/testing/driver.h"
#include "kit/ui/attributed_string.h"
#include "kit/ui/label.h"
#include "kit/ui/text_field.h"
#include "kit/ui/text_metrics.h"
#include "kit/widgets/side_menu_controller.h"

namespace frontend {
namespace screen_state_test {
namespace {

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
    kit::Json fonts = kit::Json::object();
    ScreenState::addTextWidths(dump, fonts);
    EXPECT_EQ(state["windows"][0], dump);
    EXPECT_EQ(state["fonts"], fonts);
    EXPECT_TRUE(state["alerts"].empty());
    EXPECT_TRUE(state["focus"].is_null());
    // Resource pictures come with their sizes, by name.
    ASSERT_TRUE(state["imageSizes"].contains("ic_account_normal"));
    EXPECT_EQ(state["imageSizes"]["ic_account_normal"].size(), 2u);

    kit::Reachability::setNetworkAvailable(false);
    EXPECT_EQ(ScreenState::capture()["network"], false);
    kit::Reachability::setNetworkAvailable(true);
}

// The page draws a resource picture only when told that the bundle has its
// file; every other name shown gets the placeholder the end-to-end runs look for.
TEST(ScreenStatePictures, NamesOnlyThePicturesWhoseFilesTheBundleHolds) {
    const auto saved = kit::Bundle::main().resourcePath();
    const auto root =
        std::filesystem::temp_directory_path() / ("screen_state_test-" + std::to_string(::getpid()));
    std::filesystem::create_directories(root / "images" / "Icons.bundle");
    std::ofstream(root / "images.json")
        << R"({"drawn": [1, 1], "sharp": [1, 1], "Icons.bundle/card": [1, 1],)"
        << R"( "missing": [1, 1]})";
    std::ofstream(root / "images" / "drawn.png") << "png";
    std::ofstream(root / "images" / "sharp@2x.png") << "png";
    std::ofstream(root / "images" / "Icons.bundle" / "card.png") << "png";
    std::ofstream(root / "images" / "unknown.png") << "png";
    kit::Bundle::main().setResourcePath(root);

    const auto sizes = kit::Json::parse(
        R"({"drawn": [1, 1], "sharp": [1, 1], "Icons.bundle/card": [1, 1], "missing": [1, 1], "unknown": [1, 1]})");
    auto named = ScreenState::picturedImages(sizes).get<std::vector<std::string>>();
    std::sort(named.begin(), named.end());

    kit::Bundle::main().setResourcePath(saved);
    std::filesystem::remove_all(root);
    EXPECT_EQ(named, (std::vector<std::string>{"Icons.bundle/card", "drawn", "sharp"}));
}

TEST_F(ScreenStateTest, TheMenuShowingIsTheScreenTheUserSees) {
    auto menu = kit::SideMenuController::containing(*mw::TabViewController::shareTableView());
    ASSERT_NE(menu, nullptr);
    menu->presentMenuViewController();
    advance(1);
    EXPECT_EQ(ScreenState::capture()["screenClass"], "LeftMenuViewController");
}

TEST_F(ScreenStateTest, AlertsSheetsAndTheFocusAreThePagesToDraw) {
    auto alert = kit::make<kit::AlertView>("验证码", "", std::weak_ptr<kit::AlertViewDelegate>(), "取消",
                                           std::vector<std::string>{"确定"});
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

    auto sheet = kit::make<kit::ActionSheet>("分享", std::weak_ptr<kit::ActionSheetDelegate>(), "取消",
                                             "删除", std::vector<std::string>{"微信"});
    sheet->showInView(window());

    const kit::Json state = ScreenState::capture();
    const kit::Json& shown = state["alerts"][0];
    EXPECT_EQ(shown["title"], "验证码");
    EXPECT_EQ(shown["buttons"], kit::Json::parse(R"(["取消","确定"])"));
    EXPECT_EQ(shown["cancelButtonIndex"], 0);
    EXPECT_EQ(shown["fields"][0]["text"], "\u2022\u2022");  // a secure field shows dots only
    EXPECT_EQ(state["actionSheets"][0]["buttons"], kit::Json::parse(R"(["删除","微信","取消"])"));
    EXPECT_EQ(state["actionSheets"][0]["destructiveButtonIndex"], 0);
    EXPECT_EQ(state["focus"]["placeholder"], "6位数字");
    EXPECT_EQ(state["focus"]["keyboard"], "numberPad");
    EXPECT_EQ(state["focus"]["secure"], true);
}

// The view dump in the state whose text (or placeholder) is `text`.
const kit::Json* dumpShowing(const kit::Json& dump, const std::string& text) {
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
    auto plain = kit::make<kit::Label>(kit::Rect(0, 0, 20, 20));
    plain->setFont(bold);
    plain->setText("年利率 12.5% iiii WWWW");
    // Runs in other fonts: measured in each run's own.
    const kit::Font base = kit::Font::named("STHeitiSC-Light", 12);
    const kit::Font big = kit::Font::named("Helvetica-Bold", 20);
    kit::AttributedString attributed("已投 30% of it");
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
        ASSERT_NE(shown, nullptr);
        ASSERT_TRUE(shown->contains("textWidth"));
        EXPECT_DOUBLE_EQ((*shown)["textWidth"].get<double>(), row.width);
    }
    // Attributed runs in another font measure otherwise than the label's font alone.
    EXPECT_NE(attributed.size(base).width, kit::textWidth("已投 30% of it", base));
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
    auto alert = kit::make<kit::AlertView>("\xFF标题", "说明\xC0", std::weak_ptr<kit::AlertViewDelegate>(),
                                           "取消", std::vector<std::string>{"确\xE9"});
    alert->show();

    FrontEnd frontEnd{kit::RunLoop::main()};
    ASSERT_NO_THROW(frontEnd.publishState());
    const std::string published = frontEnd.publisher().latest().state;
    const kit::Json state = kit::parseJson(published);
    ASSERT_FALSE(state.is_discarded());
    EXPECT_NE(published.find("长\uFFFD"), std::string::npos);
    EXPECT_EQ(state["alerts"][0]["title"], "\uFFFD标题");
    EXPECT_EQ(state["alerts"][0]["message"], "说明\uFFFD");
    EXPECT_EQ(state["alerts"][0]["buttons"][1], "确\uFFFD");
}

}  // namespace
}  // namespace screen_state_test
}  // namespace frontend
