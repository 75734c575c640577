#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "kit/ui/modal_button_view.h"

namespace kit {

class AlertView;
class TextField;

// What an alert reports. Every operation is optional.
class AlertViewDelegate {
  public:
    virtual ~AlertViewDelegate() = default;
    virtual void alertViewClickedButtonAtIndex(AlertView& /*alert*/, int /*buttonIndex*/) {}
    virtual void alertViewWillDismissWithButtonIndex(AlertView& /*alert*/, int /*buttonIndex*/) {}
    virtual void alertViewDidDismissWithButtonIndex(AlertView& /*alert*/, int /*buttonIndex*/) {}
};

enum class AlertViewStyle { Default, SecureTextInput, PlainTextInput, LoginAndPasswordInput };

// A modal alert: title, message and buttons by index, the cancel button first
// (index 0) when there is one, then the other buttons in order. Several alerts
// may be up at once: show() puts the alert on the process-wide list of
// visible alerts (which keeps it alive), a tap on a button reports its index to
// the delegate and takes the alert off the list.
//
// Instead of (or besides) a delegate, an alert can report through a handler it
// holds (showWithHandler). The handler is dropped as soon as the alert leaves
// the screen, however it leaves, so whatever it captures (even the alert, or
// a screen that keeps the alert) is released with it and no cycle outlives
// the alert.
class AlertView : public ModalButtonView<AlertView> {
  public:
    // Hears the tapped button after the delegate's clicked report.
    using Handler = std::function<void(AlertView& alert, int buttonIndex)>;

    AlertView() = default;
    AlertView(std::string title, std::string message, std::weak_ptr<AlertViewDelegate> delegate,
              std::optional<std::string> cancelButtonTitle, std::vector<std::string> otherButtonTitles = {});
    ~AlertView() override;

    std::string className() const override { return "UIAlertView"; }

    std::string title;
    std::string message;
    std::weak_ptr<AlertViewDelegate> delegate;
    AlertViewStyle alertViewStyle = AlertViewStyle::Default;

    // -1 when the alert has no cancel button.
    int cancelButtonIndex = -1;
    int firstOtherButtonIndex() const;

    // The input fields of the text-input styles (index 0 the plain, secure or
    // login field, 1 the password field), in the alert's view tree. show()
    // makes every field the style has; a screen that dresses a field first
    // (placeholder, return key, keyboard) has it made when it asks. The
    // driver types into them. Null for an index the style has no field for.
    std::shared_ptr<TextField> textFieldAtIndex(int index);
    // The text of a field ("" without one); setting it is what a user's typing
    // leaves, without the typing.
    std::string textAtIndex(int index) const;
    void setTextAtIndex(int index, std::string text);
    int numberOfTextFields() const;

    void show();
    // Shows the alert reporting taps to `handler` (see the class comment).
    void showWithHandler(Handler handler);
    // What a user's tap does: the clicked report, then the alert goes
    // (will-dismiss, off the list, did-dismiss). An index out of range does nothing.
    void tapButtonAtIndex(int index);
    // Dismisses from code: no clicked report, only the dismiss reports.
    void dismissWithClickedButtonIndex(int index, bool animated);

    // The visible alerts, oldest first.
    static std::vector<std::shared_ptr<AlertView>> visibleAlerts();
    // The newest visible alert, if any.
    static std::shared_ptr<AlertView> topAlert();
    // Takes every alert off the list without reports (between tests).
    static void reset();

    void describeExtra(Json& out) const override;

  private:
    void dismiss(int index);
    std::vector<std::shared_ptr<TextField>> fields_;
    Handler handler_;
};

const char* toString(AlertViewStyle style);

}  // namespace kit
