/*
 * Puts a login text field in a window and checks how it dresses itself and how a name picked from
 * its drop-down reaches a delegate. One call sets pictures, placeholder and frame; a tap on the
 * right button then builds a combo box from the names the field holds at that moment. A picked row
 * is passed on only while the field still has a name for it. The delegate here just records names,
 * so an ignored pick shows as an empty list.
 */
#include "signin/login_window_text_field.h"

#include <gtest/gtest.h>

#include "kit/testing/driver.h"
#include "kit/testing/environment.h"
#include "kit/ui/application.h"
#include "kit/ui/view_controller.h"
#include "kit/ui/window.h"

namespace mw {
namespace login_window_text_field_test {
namespace {

class Chooser : public LoginWindowDelegate {
  public:
    void shiftAccount(const std::string& name) override { chosen.push_back(name); }
    std::vector<std::string> chosen;
};

class LoginWindowTextFieldTest : public kit::testing::TestCase {
  protected:
    // The members below are built before this body runs, so the reset comes after the window and
    // the field exist. The field must sit in the key window's view before the driver can tap its
    // button.
    LoginWindowTextFieldTest() {
        kit::Application::shared().reset();
        window->setRootViewController(screen);
        window->makeKeyAndVisible();
        screen->view()->addSubview(field);
    }
    ~LoginWindowTextFieldTest() override { kit::Application::shared().reset(); }

    std::shared_ptr<kit::Window> window = kit::make<kit::Window>();
    std::shared_ptr<kit::ViewController> screen = kit::make<kit::ViewController>();
    std::shared_ptr<LoginWindowTextField> field = kit::make<LoginWindowTextField>(kit::Rect(20, 80, 280, 35));
    std::shared_ptr<Chooser> chooser = std::make_shared<Chooser>();
    kit::testing::Driver driver;
};

TEST_F(LoginWindowTextFieldTest, DressingFramesTheFieldWithAnIconAndADropDownButton) {
    EXPECT_EQ(field->textWithleftImage("Account_name", std::string("see"), "手机号/邮箱账号/用户名"), field);
    EXPECT_EQ(field->placeholder, "手机号/邮箱账号/用户名");
    EXPECT_EQ(field->font, kit::Font::named("Arial-BoldMT", 13));
    EXPECT_EQ(field->textColor, kit::Color::blackColor());

    auto frames = kit::testing::Driver(field).findAllByClass("UIButton");
    ASSERT_FALSE(frames.empty());
    const auto& frame = frames.front();
    // The frame fills the field from the field's own origin, hence 0, 0 and not the 20, 80 the
    // field has in the page.
    EXPECT_EQ(frame->frame(), kit::Rect(0, 0, 280, 35));
    EXPECT_EQ(frame->backgroundColor, kit::Color::whiteColor());
    EXPECT_EQ(frame->layer.cornerRadius, 4);
    EXPECT_TRUE(frame->layer.masksToBounds);
    EXPECT_EQ(frame->layer.borderWidth, 1);
    EXPECT_EQ(frame->layer.borderColor, kit::Color::rgb(198, 198, 198));
    // With interaction off, the covering button leaves touches to the field.
    EXPECT_FALSE(frame->userInteractionEnabled);

    ASSERT_EQ(field->leftView(), field->leftImage);
    EXPECT_EQ(field->leftImage->frame().size, (kit::Size{40, 28}));
    EXPECT_EQ(field->leftImage->image->name(), "Account_name");
    EXPECT_EQ(field->leftImage->contentMode, kit::ContentMode::ScaleAspectFit);
    ASSERT_EQ(field->rightView(), field->rightImage);
    EXPECT_EQ(field->rightImage->frame().size, (kit::Size{40, 28}));
    EXPECT_EQ(field->rightImage->currentImage()->name(), "see");
    EXPECT_EQ(field->leftViewMode(), kit::TextFieldViewMode::Always);
    EXPECT_EQ(field->rightViewMode(), kit::TextFieldViewMode::Always);

    // A password field has no picture on its right.
    auto password = kit::make<LoginWindowTextField>(kit::Rect(20, 130, 280, 35));
    password->textWithleftImage("password", std::nullopt, "密码");
    EXPECT_EQ(password->rightImage->currentImage(), nullptr);
}

TEST_F(LoginWindowTextFieldTest, PickingANameFromTheDropDownTellsTheDelegate) {
    field->textWithleftImage("Account_name", std::string("see"), "手机号/邮箱账号/用户名");
    // Two names differ only in case, so row 2, counted from 0, must give "Alice" and not the
    // "alice" of row 0.
    field->userLists = {"alice", "bob", "Alice"};
    field->loginWindowDelegate = chooser;
    EXPECT_EQ(field->comboBox(), nullptr);

    ASSERT_TRUE(driver.tap(field->rightImage));
    auto box = field->comboBox();
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->superview(), field);
    EXPECT_EQ(box->rows(), field->userLists);
    ASSERT_TRUE(driver.openComboBox(box));
    ASSERT_TRUE(driver.pickComboRow(box, 2));
    EXPECT_EQ(chooser->chosen, (std::vector<std::string>{"Alice"}));
    // The picked box leaves the field to be touched again.
    driver.drain();
    EXPECT_EQ(box->superview(), nullptr);
    EXPECT_EQ(field->comboBox(), nullptr);

    // Each drop-down replaces the one before.
    field->userLists = {"carol"};
    ASSERT_TRUE(driver.tap(field->rightImage));
    EXPECT_EQ(box->superview(), nullptr);
    auto second = field->comboBox();
    // The test still holds the old box, so a new one cannot reuse its address and the comparison
    // means what it says.
    ASSERT_NE(second, box);
    ASSERT_TRUE(driver.openComboBox(second));
    ASSERT_TRUE(driver.pickComboRow(second, 0));
    EXPECT_EQ(chooser->chosen, (std::vector<std::string>{"Alice", "carol"}));

    const kit::Json dump = field->dump();
    EXPECT_EQ(dump["class"], "LoginWindowTextField");
    EXPECT_EQ(dump["userLists"], kit::Json::array({"carol"}));
}

TEST_F(LoginWindowTextFieldTest, APickGoesNowhereWithoutADelegateOrWhenTheNamesShrank) {
    field->textWithleftImage("Account_name", std::string("see"), "");
    field->userLists = {"alice", "bob"};
    field->loginWindowDelegate = chooser;
    ASSERT_TRUE(driver.tap(field->rightImage));
    auto box = field->comboBox();
    // The open box was built from two names, so row 1 can still be picked, but the field now has
    // only row 0. The pick must be dropped, not read past the end of the list.
    field->userLists = {"alice"};
    ASSERT_TRUE(driver.openComboBox(box));
    ASSERT_TRUE(driver.pickComboRow(box, 1));
    EXPECT_TRUE(chooser->chosen.empty());

    // The recorder is gone from here on, so nothing can be read from it; the last pick, of a row
    // that does exist, only has to go through without a delegate.
    chooser.reset();
    ASSERT_TRUE(driver.openComboBox(box));
    EXPECT_TRUE(driver.pickComboRow(box, 0));
}

}  // namespace
}  // namespace login_window_text_field_test
}  // namespace mw
