/*
 * Exercises alerts and action sheets from the screen's side, which sets up buttons, fields and
 * callbacks, and from the user's side, where a Driver types and taps. Visible alerts sit in a
 * static list that owns them, so tests drop their own pointers and watch through weak ones to see
 * when an alert, its handler or its screen is released. A tap reports the click while the alert is
 * still visible and the dismissal once it is gone, and the recorded strings check that order.
 */
#include "kit/ui/alert_view.h"

#include <gtest/gtest.h>

#include "kit/testing/driver.h"
#include "kit/ui/action_sheet.h"
#include "kit/ui/keyboard.h"
#include "kit/ui/text_field.h"
#include "recording_controller.h"

namespace kit::testing {
namespace alert_view_test {
namespace {

// Turns callbacks into strings so that one comparison checks order, index and visibility together.
// The suffix is worked out during the call: "one clicked 1 visible" followed by "one dismissed 1"
// means the alert left the screen between the two.
class RecordingAlertDelegate : public AlertViewDelegate, public ActionSheetDelegate {
  public:
    void alertViewClickedButtonAtIndex(AlertView& alert, int index) override {
        calls.push_back(alert.title + " clicked " + std::to_string(index) +
                        (alert.isVisible() ? " visible" : ""));
    }
    void alertViewDidDismissWithButtonIndex(AlertView& alert, int index) override {
        calls.push_back(alert.title + " dismissed " + std::to_string(index) +
                        (alert.isVisible() ? " visible" : ""));
    }
    void actionSheetClickedButtonAtIndex(ActionSheet& sheet, int index) override {
        calls.push_back(sheet.title + " clicked " + std::to_string(index));
    }
    std::vector<std::string> calls;
};

class AlertViewTest : public UiTestCase {
  protected:
    // The one owner of the delegate. Alerts do not keep it alive, so resetting this pointer
    // destroys it.
    std::shared_ptr<RecordingAlertDelegate> delegate = std::make_shared<RecordingAlertDelegate>();
};

TEST_F(AlertViewTest, CancelButtonComesFirst) {
    auto alert =
        kit::make<AlertView>("登录提示", "请先登录！", delegate, "确定", std::vector<std::string>{"取消"});
    EXPECT_EQ(alert->buttonTitles(), (std::vector<std::string>{"确定", "取消"}));
    // The cancel title takes index 0 and the other titles follow from 1, so a button added later
    // gets index 2.
    EXPECT_EQ(alert->cancelButtonIndex, 0);
    EXPECT_EQ(alert->firstOtherButtonIndex(), 1);
    EXPECT_EQ(alert->indexOfButton("取消"), 1);
    EXPECT_EQ(alert->addButtonWithTitle("更多"), 2);

    auto noCancel = kit::make<AlertView>("t", "m", delegate, std::nullopt, std::vector<std::string>{"好"});
    // Without a cancel title the cancel index is -1 and the other buttons start at 0.
    EXPECT_EQ(noCancel->cancelButtonIndex, -1);
    EXPECT_EQ(noCancel->firstOtherButtonIndex(), 0);
}

TEST_F(AlertViewTest, SeveralAlertsStayUpUntilTapped) {
    auto first = kit::make<AlertView>("one", "", delegate, "取消", std::vector<std::string>{"确定"});
    auto second = kit::make<AlertView>("two", "", delegate, "取消", std::vector<std::string>{"确定"});
    first->show();
    second->show();
    std::weak_ptr<AlertView> weakFirst = first;
    first.reset();  // the visible list keeps it alive
    ASSERT_EQ(AlertView::visibleAlerts().size(), 2u);
    EXPECT_EQ(AlertView::topAlert(), second);

    // The list runs from the oldest alert to the newest, so index 0 is "one" although "two" is on
    // top. An alert need not be the top one to be tapped.
    AlertView::visibleAlerts()[0]->tapButtonAtIndex(1);
    EXPECT_EQ(delegate->calls, (std::vector<std::string>{"one clicked 1 visible", "one dismissed 1"}));
    EXPECT_TRUE(weakFirst.expired());
    EXPECT_EQ(AlertView::visibleAlerts(), (std::vector<std::shared_ptr<AlertView>>{second}));

    // The alert has buttons 0 and 1; an index out of range must leave it on the screen.
    second->tapButtonAtIndex(5);  // no such button
    EXPECT_TRUE(second->isVisible());
    second->dismissWithClickedButtonIndex(0, true);
    EXPECT_EQ(delegate->calls.back(), "two dismissed 0");
    EXPECT_TRUE(AlertView::visibleAlerts().empty());
}

TEST_F(AlertViewTest, AGoneDelegateHearsNothing) {
    auto alert = kit::make<AlertView>("t", "m", delegate, "取消");
    alert->show();
    delegate.reset();
    // The delegate is already destroyed, so the tap has nobody to tell, but it must still dismiss
    // the alert.
    alert->tapButtonAtIndex(0);
    EXPECT_FALSE(alert->isVisible());
}

TEST_F(AlertViewTest, TextInputStylesKeepTheirTexts) {
    auto alert = kit::make<AlertView>("t", "m", delegate, "取消");
    // The default style has no text fields, so the text is dropped and reading it gives an empty
    // string.
    alert->setTextAtIndex(0, "ignored");
    EXPECT_EQ(alert->textAtIndex(0), "");
    alert->alertViewStyle = AlertViewStyle::LoginAndPasswordInput;
    alert->setTextAtIndex(1, "secret");
    // This style has two fields, 0 for the login and 1 for the password. A field nobody filled
    // reads as empty.
    EXPECT_EQ(alert->numberOfTextFields(), 2);
    EXPECT_EQ(alert->textAtIndex(1), "secret");
    EXPECT_EQ(alert->textAtIndex(0), "");
}

// A screen that keeps the alert it shows; the alert's handler keeps the
// screen: a cycle only the alert's dismissal can break.
struct Screen {
    std::shared_ptr<AlertView> alert;
};

TEST_F(AlertViewTest, HandlerHearsTheTapAndGoesWithTheAlert) {
    // Shared with the handler, because the handler is destroyed with the alert and the test reads
    // the list afterwards.
    auto heard = std::make_shared<std::vector<std::string>>();
    auto screen = std::make_shared<Screen>();
    // The empty title is why the delegate's strings below begin with a space.
    screen->alert = kit::make<AlertView>("", "确认投标", delegate, "取消", std::vector<std::string>{"确定"});
    screen->alert->showWithHandler([screen, heard](AlertView& alert, int index) {
        heard->push_back(alert.message + " " + std::to_string(index) + (alert.isVisible() ? " visible" : ""));
    });
    EXPECT_EQ(screen->alert->dump()["handler"], true);
    // Weak pointers, so that the test itself keeps neither object alive and expiry shows what the
    // alert and its handler do.
    std::weak_ptr<AlertView> weakAlert = screen->alert;
    std::weak_ptr<Screen> weakScreen = screen;
    screen.reset();
    ASSERT_FALSE(weakScreen.expired());  // held by the handler of the visible alert

    Driver driver;
    ASSERT_TRUE(driver.tapAlertButton("确定"));
    EXPECT_EQ(*heard, (std::vector<std::string>{"确认投标 1 visible"}));
    // A handler does not replace the delegate: both hear the tap.
    EXPECT_EQ(delegate->calls, (std::vector<std::string>{" clicked 1 visible", " dismissed 1"}));
    // The screen holds the alert, the alert its handler, and the handler the screen. Once the
    // dismissal drops the handler, the whole ring is freed.
    EXPECT_TRUE(weakScreen.expired());
    EXPECT_TRUE(weakAlert.expired());
}

TEST_F(AlertViewTest, AHandlerIsDroppedUnheardWhenTheAlertGoesAnotherWay) {
    // The two ways out without a tap: dismissal from code, and a reset of the visible alerts.
    for (bool fromCode : {true, false}) {
        int calls = 0;
        auto alert = kit::make<AlertView>("t", "m", std::weak_ptr<AlertViewDelegate>(), "取消");
        // The handler keeps its own alert alive: only dropping it frees the alert.
        alert->showWithHandler([alert, &calls](AlertView&, int) { ++calls; });
        std::weak_ptr<AlertView> weak = alert;
        alert.reset();
        if (fromCode) {
            // The pointer from lock() lasts until the end of the statement, so the alert survives
            // the call even though its handler, the other thing holding it, is dropped along the
            // way.
            weak.lock()->dismissWithClickedButtonIndex(0, true);
        } else {
            AlertView::reset();
        }
        EXPECT_TRUE(weak.expired()) << fromCode;
        EXPECT_EQ(calls, 0);
    }
}

TEST_F(AlertViewTest, InputAlertFieldsTakePlaceholderAndReturnKeyAndAreTypedInto) {
    auto alert = kit::make<AlertView>("", "赠送加息劵", delegate, "取消", std::vector<std::string>{"确定"});
    alert->alertViewStyle = AlertViewStyle::PlainTextInput;
    auto field = alert->textFieldAtIndex(0);
    ASSERT_NE(field, nullptr);
    // Repeated calls return the same field, so settings made through one pointer are kept. The
    // plain style has a single field, so index 1 gives null.
    EXPECT_EQ(alert->textFieldAtIndex(0), field);
    EXPECT_EQ(alert->textFieldAtIndex(1), nullptr);
    EXPECT_FALSE(field->secureTextEntry);
    field->placeholder = "请输入赠送人的用户名或手机号";
    field->returnKeyType = ReturnKeyType::Done;
    alert->show();

    // The placeholder and return key were set before show(), and the dump shows that showing the
    // alert kept them.
    const Json dump = alert->dump();
    EXPECT_EQ(dump["style"], "plainTextInput");
    ASSERT_EQ(dump["subviews"].size(), 1u);
    EXPECT_EQ(dump["subviews"][0]["placeholder"], "请输入赠送人的用户名或手机号");
    EXPECT_EQ(dump["subviews"][0]["returnKey"], "done");

    Driver driver;
    ASSERT_TRUE(driver.type(field, "13800000000"));
    EXPECT_EQ(alert->textAtIndex(0), "13800000000");
    EXPECT_TRUE(Keyboard::isVisible());
    ASSERT_TRUE(driver.tapAlertButton(1));
    EXPECT_FALSE(Keyboard::isVisible());  // the keyboard leaves with the alert

    // The secure styles hide the text of their password field.
    auto secure = kit::make<AlertView>("t", "m", delegate, "取消");
    secure->alertViewStyle = AlertViewStyle::SecureTextInput;
    EXPECT_TRUE(secure->textFieldAtIndex(0)->secureTextEntry);
    auto login = kit::make<AlertView>("t", "m", delegate, "取消");
    login->alertViewStyle = AlertViewStyle::LoginAndPasswordInput;
    EXPECT_FALSE(login->textFieldAtIndex(0)->secureTextEntry);
    EXPECT_TRUE(login->textFieldAtIndex(1)->secureTextEntry);
}

// A screen that only sets the style and shows the alert: the fields are in
// the alert's view tree for the user, and what is typed is the alert's text.
TEST_F(AlertViewTest, AShownAlertHoldsTheFieldsOfItsStyleUnasked) {
    struct Case {
        AlertViewStyle style;
        // One entry per expected field, telling whether it hides its text; the length is therefore
        // the expected number of fields as well.
        std::vector<bool> secure;
    };
    const Case cases[] = {
        {AlertViewStyle::Default, {}},
        {AlertViewStyle::PlainTextInput, {false}},
        {AlertViewStyle::SecureTextInput, {true}},
        {AlertViewStyle::LoginAndPasswordInput, {false, true}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(toString(c.style));
        auto alert =
            kit::make<AlertView>("请输入交易密码", "", delegate, "取消", std::vector<std::string>{"确定"});
        alert->alertViewStyle = c.style;
        alert->show();

        Driver inAlert(alert);
        // Searches this alert's own views, and does so before textFieldAtIndex is called, so the
        // fields found were put there by show() and not by being asked for.
        const auto fields = inAlert.findAll<TextField>();
        ASSERT_EQ(fields.size(), c.secure.size());
        const Json dump = alert->dump();
        // The key is looked up first because an alert without fields may leave "subviews" out of
        // its dump; that counts as zero.
        ASSERT_EQ(dump.contains("subviews") ? dump["subviews"].size() : 0u, c.secure.size());
        for (std::size_t i = 0; i < fields.size(); ++i) {
            EXPECT_EQ(fields[i]->secureTextEntry, c.secure[i]) << i;
            EXPECT_EQ(alert->textFieldAtIndex(static_cast<int>(i)), fields[i])
                << i;  // the same, not new ones
            ASSERT_TRUE(inAlert.type(fields[i], "135790"));
            EXPECT_EQ(alert->textAtIndex(static_cast<int>(i)), "135790");
        }
        // The tap dismisses this round's alert, so the next style starts without it and with the
        // keyboard away.
        ASSERT_TRUE(inAlert.tapAlertButton("确定"));
        EXPECT_FALSE(Keyboard::isVisible());
    }
}

TEST_F(AlertViewTest, ActionSheetOrdersDestructiveOtherCancel) {
    auto sheet =
        kit::make<ActionSheet>("头像", delegate, "取消", "删除", std::vector<std::string>{"拍照", "相册"});
    // A sheet puts the destructive button first and the cancel button last, here at 0 and 3,
    // unlike an alert, where cancel comes first. The other titles start at 1.
    EXPECT_EQ(sheet->buttonTitles(), (std::vector<std::string>{"删除", "拍照", "相册", "取消"}));
    EXPECT_EQ(sheet->destructiveButtonIndex, 0);
    EXPECT_EQ(sheet->cancelButtonIndex, 3);
    EXPECT_EQ(sheet->firstOtherButtonIndex(), 1);
    auto view = kit::make<View>();
    sheet->showInView(view);
    EXPECT_EQ(ActionSheet::topSheet(), sheet);
    EXPECT_EQ(sheet->shownInView(), view);
    // Index 2 is the second of the other buttons, "相册". The tap reports one click and takes the
    // sheet off the visible list.
    sheet->tapButtonAtIndex(2);
    EXPECT_EQ(delegate->calls, (std::vector<std::string>{"头像 clicked 2"}));
    EXPECT_TRUE(ActionSheet::visibleSheets().empty());
}

}  // namespace
}  // namespace alert_view_test
}  // namespace kit::testing
