/*
 * Exercises the account input form: its layout, its input limits, the countdown on the code
 * button, the hooks a deriving screen overrides, and the button factories. Most tests build a
 * screen, set its hooks, and pass it to the fixture's show(), which pushes it in a key window and
 * lays it out; after that the driver taps and types as a user would. Time moves only through
 * advance(), so the two minutes of the countdown pass at once. The factories are static and are
 * tested without a screen.
 */
#include "screen/base_account_input_vc.h"

#include <gtest/gtest.h>

#include "kit/testing/driver.h"
#include "kit/testing/environment.h"
#include "kit/ui/application.h"
#include "kit/ui/window.h"
#include "screen/base_navigation_vc.h"
#include "src/test_roles.h"

namespace mw {
namespace base_account_input_vc_test {
namespace {

const kit::Color kBrandRed = kit::Color::rgb(215, 0, 41);

// A form as a deriving screen makes one: phone, password and SMS code, the
// code sent (here: at once) on a tap of the code button.
class CodeForm : public BaseAccountInputVC {
  public:
    // Replaces the base form's rows. The cells are set first because the list is read back from
    // them; three rows of 44 make the 132 points used in the footer check below.
    void doInitSubUI() override {
        setCellPhone(InputStyleCell::initWithStyle(InputStyleCell::kIconInput, "a"));
        setCellPwd(InputStyleCell::initWithStyle(InputStyleCell::kIconPassword, "aa"));
        setCellCode(InputStyleCell::initWithStyle(InputStyleCell::kIconCode, "a"));
        setListItems({cellPhone(), cellPwd(), cellCode()});
    }
    // The countdown starts inside the tap handler, so the button's title has already changed when
    // the tap returns.
    void onInputCellGetCodeClick(const std::shared_ptr<kit::Button>&) override {
        ++codeRequests;
        startCountdown();
    }
    void onActionButtonClick(kit::Control&) override { ++actions; }
    double headViewHeight() override { return head; }
    bool hasAddActionButton() override { return withButton; }

    int codeRequests = 0;
    int actions = 0;
    // Read while the form is built: a height of 0 means no header view at all. Set it, like
    // withButton, before show().
    double head = 12;
    bool withButton = true;
};

class BaseAccountInputVCTest : public kit::testing::TestCase {
  protected:
    // The back item's title and the tab bar's withheld item ask the navigator.
    const std::shared_ptr<testing::TestNavigator> navigator = testing::installTestNavigator();
    // The application object is shared by the whole process, so it is reset on both sides of a
    // test. The navigator above, being a member, is installed before this body runs.
    BaseAccountInputVCTest() { kit::Application::shared().reset(); }
    ~BaseAccountInputVCTest() override { kit::Application::shared().reset(); }

    // Pushed onto a container in the key window, as a screen is shown.
    template <class Screen>
    std::shared_ptr<Screen> show(std::shared_ptr<Screen> screen) {
        // The screen goes over a plain root instead of being the root itself, so it has the
        // navigation bar above it that the frame checks count on.
        auto navigation = kit::make<BaseNavigationVC>(kit::make<kit::ViewController>());
        window = kit::make<kit::Window>();
        window->setRootViewController(navigation);
        window->makeKeyAndVisible();
        navigation->pushViewController(screen, false);
        advance(1);
        // The page is laid out first and the table after it, since the table fills the page and
        // places its rows by its own size.
        screen->view()->layoutIfNeeded();
        screen->tableBody->layoutIfNeeded();
        return screen;
    }

    // Held by the fixture so that the window outlives show(). A second show() in the same test
    // replaces it.
    std::shared_ptr<kit::Window> window;
    kit::testing::Driver driver;
};

TEST_F(BaseAccountInputVCTest, BuildsThePhoneAndPasswordFormWithItsButtonUnderTheRows) {
    const auto screen = show(kit::make<BaseAccountInputVC>());
    const auto& table = screen->tableBody;
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(table->style(), kit::TableViewStyle::Grouped);
    EXPECT_FALSE(table->scrollEnabled);
    EXPECT_EQ(table->backgroundColor, kit::Color::rgb(245, 245, 245));
    EXPECT_EQ(table->frame(), screen->view()->bounds());
    // True before any code was asked for, and on a form without a code row; it turns false only
    // once a countdown has run out.
    EXPECT_TRUE(screen->isValidCaptcha());

    ASSERT_EQ(table->numberOfRowsInSection(0), 2);
    const auto phone = screen->cellPhone();
    const auto password = screen->cellPwd();
    EXPECT_EQ(screen->listItems(), (std::vector<std::shared_ptr<InputStyleCell>>{phone, password}));
    EXPECT_EQ(screen->cellCode(), nullptr);
    EXPECT_EQ(phone->cellStyle, InputStyleCell::kIconInput);
    EXPECT_EQ(phone->iconImageV->image->name(), "a");
    EXPECT_EQ(password->cellStyle, InputStyleCell::kIconPassword);
    EXPECT_EQ(password->iconImageV->image->name(), "aa");
    EXPECT_EQ(phone->txtInput()->placeholder, "您的手机号");
    EXPECT_EQ(phone->txtInput()->keyboardType, kit::KeyboardType::NumberPad);
    EXPECT_EQ(password->txtInput()->placeholder, "6-16位字符");
    EXPECT_EQ(table->cellForRowAtIndexPath({0, 0}), phone);
    EXPECT_EQ(table->rectForRowAtIndexPath({0, 1}).height(), 44);
    // The cell holds its delegate weakly. The cast moves the screen's pointer to its delegate
    // base, so that both sides compare the same address.
    EXPECT_EQ(phone->delegate.lock().get(), static_cast<InputStyleCellDelegate*>(screen.get()));

    ASSERT_NE(table->tableHeaderView(), nullptr);
    EXPECT_EQ(table->tableHeaderView()->frame().size, (kit::Size{375, 12}));
    // The footer fills the application frame below the bar, the header and the rows.
    const auto footer = table->tableFooterView();
    ASSERT_NE(footer, nullptr);
    // 667 - 20 - 44 - 12 - 88 = 503: screen height less status bar, navigation bar, header and two
    // rows of 44.
    EXPECT_EQ(footer->frame().size, (kit::Size{375, 667 - 20 - 44 - 12 - 88}));

    const auto& button = screen->btnAction;
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->superview(), footer);
    // A margin of 12 on either side leaves 375 - 24 = 351 for the width.
    EXPECT_EQ(button->frame(), kit::Rect(12, 24, 375 - 24, 44));
    EXPECT_EQ(button->currentTitle(), "登录");
    EXPECT_EQ(button->backgroundColor, kBrandRed);
    EXPECT_EQ(button->layer.cornerRadius, 4);
    EXPECT_TRUE(driver.tapButton("登录"));  // the base form does nothing with it
}

TEST_F(BaseAccountInputVCTest, InputsAreCutToTheirLimits) {
    const auto screen = show(kit::make<CodeForm>());
    // One input: the row it goes to, whether it is pasted or typed, the text entered and the text
    // that must remain.
    struct Case {
        const char* row;
        bool paste;
        std::string text;
        std::string left;
    };
    // The limits are 11 for the phone, 16 for the password and 6 for the code. Twelve digits lose
    // the last one and a password of 20 is cut to 16, while inputs one short of the limit stay as
    // they are.
    const Case cases[] = {
        {"phone", false, "138001380001", "13800138000"},
        {"phone", false, "1380013800", "1380013800"},
        {"password", true, "abcdefghij0123456789", "abcdefghij012345"},
        {"password", true, "abcdefghij01234", "abcdefghij01234"},
        {"code", false, "12345678", "123456"},
        // A character of two units at the limit goes whole, not halved.
        {"code", true, "12345😀", "12345"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.row) + " " + c.text);
        const auto& cell = std::string(c.row) == "phone"      ? screen->cellPhone()
                           : std::string(c.row) == "password" ? screen->cellPwd()
                                                              : screen->cellCode();
        const auto field = cell->txtInput();
        // The cases share the cells, so the text left by the one before is removed first. The
        // assertion ends the test if a deletion is refused, where the loop would otherwise never
        // finish.
        while (!field->text().empty()) {
            ASSERT_TRUE(driver.deleteBackward(field));
        }
        ASSERT_TRUE(c.paste ? driver.paste(field, c.text) : driver.type(field, c.text));
        EXPECT_EQ(field->text(), c.left);
    }

    // A field of no row is left alone (no such field is on the screen to
    // type into, so its change is reported directly).
    auto other = kit::make<kit::TextField>();
    other->setText("a text longer than any limit");
    screen->textFieldDidChange(*other);
    EXPECT_EQ(other->text(), "a text longer than any limit");
}

TEST_F(BaseAccountInputVCTest, TheCodeButtonCountsDownAndWorksAgainAfterTwoMinutes) {
    const auto screen = show(kit::make<CodeForm>());
    const auto code = screen->cellCode()->btnRight();
    EXPECT_TRUE(screen->isValidCaptcha());

    ASSERT_TRUE(driver.tapButton("获取验证码"));
    EXPECT_EQ(screen->codeRequests, 1);
    // The first second is taken off at once, so the title goes straight to 119 and 120 is never
    // seen.
    EXPECT_EQ(code->currentTitle(), "119秒");
    EXPECT_TRUE(screen->isValidCaptcha());
    // A tap lands on the row behind the button, not on the button.
    EXPECT_FALSE(code->userInteractionEnabled);
    EXPECT_TRUE(driver.tap(code)) << driver.lastRefusal();
    EXPECT_EQ(screen->codeRequests, 1);

    advance(60);
    // 119 - 60 = 59, which also shows that the refused tap did not restart the count.
    EXPECT_EQ(code->currentTitle(), "59秒");
    EXPECT_TRUE(driver.tap(code)) << driver.lastRefusal();
    EXPECT_EQ(screen->codeRequests, 1);
    EXPECT_EQ(code->currentTitle(), "59秒");
    // The full 120 seconds are over: the button offers a new code, and the code sent before no
    // longer counts as valid.
    advance(60);
    EXPECT_EQ(code->currentTitle(), "重新获取");
    EXPECT_FALSE(screen->isValidCaptcha());

    // The button takes taps again under its new title, and the new countdown makes the captcha
    // valid once more.
    ASSERT_TRUE(driver.tapButton("重新获取"));
    EXPECT_EQ(screen->codeRequests, 2);
    EXPECT_EQ(code->currentTitle(), "119秒");
    EXPECT_TRUE(screen->isValidCaptcha());
}

TEST_F(BaseAccountInputVCTest, CountdownNeedsACodeRow) {
    const auto screen = show(kit::make<BaseAccountInputVC>());
    screen->startCountdown();
    EXPECT_TRUE(screen->isValidCaptcha());
    // Well past the 120 seconds after which a running countdown would have made the captcha
    // invalid, so the result shows that none was started.
    advance(200);
    EXPECT_TRUE(screen->isValidCaptcha());
}

TEST_F(BaseAccountInputVCTest, HooksDecideTheHeaderAndTheButton) {
    auto plain = kit::make<CodeForm>();
    // Both hooks are consulted while the form is built, so they are set before the screen is
    // shown.
    plain->head = 0;
    plain->withButton = false;
    show(plain);
    EXPECT_EQ(plain->tableBody->tableHeaderView(), nullptr);
    EXPECT_EQ(plain->btnAction, nullptr);
    EXPECT_EQ(driver.findButton("登录"), nullptr);
    // Three rows, no header: the footer takes the rest.
    EXPECT_EQ(plain->tableBody->tableFooterView()->frame().height(), 667 - 20 - 44 - 132);

    // The same class with its default hooks, in a new window: the button is back and its tap
    // reaches the overridden handler.
    auto form = show(kit::make<CodeForm>());
    ASSERT_TRUE(driver.tapButton("登录"));
    EXPECT_EQ(form->actions, 1);
}

TEST_F(BaseAccountInputVCTest, SelectingARowLeavesNoneHighlighted) {
    const auto screen = show(kit::make<BaseAccountInputVC>());
    // Row 1 is the password. The tap is accepted, but the selection must be gone again by the time
    // it returns.
    ASSERT_TRUE(driver.tapRow(screen->tableBody, 1));
    EXPECT_FALSE(screen->tableBody->indexPathForSelectedRow().has_value());
    EXPECT_FALSE(screen->cellPwd()->isSelected());
}

TEST_F(BaseAccountInputVCTest, ButtonFactories) {
    // The type of the second argument picks the factory: an image gives a button with that picture
    // behind a red title, a colour gives a filled button with a white title.
    const auto framed = BaseAccountInputVC::createButtonWithTitle("忘记密码?", kit::Image::named("nav_back"));
    EXPECT_EQ(framed->buttonType(), kit::ButtonType::Custom);
    EXPECT_EQ(framed->titleLabel()->font(), kit::Font::systemFont(15));
    EXPECT_EQ(framed->titleColorForState(kit::ControlState::Normal), kBrandRed);
    EXPECT_EQ(framed->backgroundImageForState(kit::ControlState::Normal)->name(), "nav_back");
    // A null image is allowed and leaves the button without a background picture.
    EXPECT_EQ(BaseAccountInputVC::createButtonWithTitle("注册", nullptr)->currentBackgroundImage(), nullptr);

    const auto filled = BaseAccountInputVC::createButtonWithTitle("下一步", kit::Color::rgb(0, 128, 0));
    EXPECT_EQ(filled->titleLabel()->font(), kit::Font::systemFont(18));
    EXPECT_EQ(filled->titleColorForState(kit::ControlState::Normal), kit::Color::whiteColor());
    // Disabling must change neither the white title nor the fill, so the button looks the same in
    // both states.
    filled->setEnabled(false);
    EXPECT_EQ(filled->currentTitleColor(), kit::Color::whiteColor());
    EXPECT_EQ(filled->backgroundColor, kit::Color::rgb(0, 128, 0));
    EXPECT_TRUE(filled->layer.masksToBounds);
    EXPECT_EQ(filled->layer.cornerRadius, 4);
    EXPECT_EQ(BaseAccountInputVC::createButtonWithTitleBlueBG("登录")->backgroundColor, kBrandRed);

    const auto clean = BaseAccountInputVC::createButtonWithTitleCleanBG("跳过");
    EXPECT_EQ(clean->titleColorForState(kit::ControlState::Normal), kit::Color::rgb(51, 51, 51));
    EXPECT_EQ(clean->backgroundColor, kit::Color::clear());
    EXPECT_EQ(clean->titleLabel()->font(), kit::Font::systemFont(15));
    // The font is an optional last argument; the call above without it gets the system font at 15.
    EXPECT_EQ(BaseAccountInputVC::createButtonWithTitleCleanBG("跳过", kit::Font::boldSystemFont(13))
                  ->titleLabel()
                  ->font(),
              kit::Font::boldSystemFont(13));
}

}  // namespace
}  // namespace base_account_input_vc_test
}  // namespace mw
