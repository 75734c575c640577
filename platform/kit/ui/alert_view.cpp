/*
 * Runs an alert from its button list and text fields to its dismissal. Showing makes the fields of
 * the style, then puts the alert on the visible list or holds it under the screen lock. A tap goes
 * to the delegate, then to the handler, and ends in dismiss(), which a dismissal from code reaches
 * without those two calls. The handler is cleared at the end of dismiss() and in reset().
 */
#include "kit/ui/alert_view.h"

#include "kit/ui/screen_lock.h"
#include "kit/ui/text_field.h"

namespace kit {

AlertView::AlertView(std::string title, std::string message, std::weak_ptr<AlertViewDelegate> delegate,
                     std::optional<std::string> cancelButtonTitle, std::vector<std::string> otherButtonTitles)
    : title(std::move(title)), message(std::move(message)), delegate(std::move(delegate)) {
    // With a cancel title the other buttons start at 1; without one cancelButtonIndex stays -1 and
    // they start at 0.
    if (cancelButtonTitle) {
        buttons_.push_back(*cancelButtonTitle);
        cancelButtonIndex = 0;
    }
    for (auto& other : otherButtonTitles) buttons_.push_back(std::move(other));
}

AlertView::~AlertView() = default;

int AlertView::firstOtherButtonIndex() const {
    for (int index = 0; index < numberOfButtons(); ++index) {
        if (index != cancelButtonIndex) return index;
    }
    return -1;
}

int AlertView::numberOfTextFields() const {
    switch (alertViewStyle) {
        case AlertViewStyle::Default:
            return 0;
        case AlertViewStyle::SecureTextInput:
        case AlertViewStyle::PlainTextInput:
            return 1;
        case AlertViewStyle::LoginAndPasswordInput:
            return 2;
    }
    return 0;
}

std::shared_ptr<TextField> AlertView::textFieldAtIndex(int index) {
    if (index < 0 || index >= numberOfTextFields()) return nullptr;
    // Fields are made in order and kept, so asking a login alert for index 1 first makes field 0
    // too. Whether a field hides its text is settled when it is made; a later change of style
    // leaves it as it was.
    while (fields_.size() <= static_cast<std::size_t>(index)) {
        const int made = static_cast<int>(fields_.size());
        auto field = make<TextField>();
        // The second field of the login style, or the one field of the secure style, hides its text.
        field->secureTextEntry = (alertViewStyle == AlertViewStyle::SecureTextInput && made == 0) ||
                                 (alertViewStyle == AlertViewStyle::LoginAndPasswordInput && made == 1);
        fields_.push_back(field);
        addSubview(field);
    }
    return fields_[static_cast<std::size_t>(index)];
}

std::string AlertView::textAtIndex(int index) const {
    // Makes no field: one the style has but that has not been made yet reads as empty text.
    if (index < 0 || index >= numberOfTextFields() || static_cast<std::size_t>(index) >= fields_.size())
        return "";
    return fields_[static_cast<std::size_t>(index)]->text();
}

void AlertView::setTextAtIndex(int index, std::string text) {
    if (auto field = textFieldAtIndex(index)) field->setText(text);
}

void AlertView::show() {
    // An alert shows every field of its style, whether or not its screen has
    // asked for one, so the user can type into it.
    for (int index = 0; index < numberOfTextFields(); ++index) textFieldAtIndex(index);
    // One that is not the lock's waits under it.
    if (!ScreenLock::shared().admits(*this)) {
        holdUnderLock();
        return;
    }
    addToVisible();
}

void AlertView::showWithHandler(Handler handler) {
    // Stored before show(), so an alert held under the lock has its handler as well.
    handler_ = std::move(handler);
    show();
}

void AlertView::tapButtonAtIndex(int index) {
    if (!isVisible() || index < 0 || index >= numberOfButtons()) return;
    auto self = sharedAs<AlertView>();  // the list may hold the last reference
    if (auto target = delegate.lock()) target->alertViewClickedButtonAtIndex(*this, index);
    // Called through a copy, because the handler may dismiss the alert, and dismiss() clears
    // handler_ while the call is still running.
    if (auto handler = handler_) handler(*this, index);
    dismiss(index);
}

void AlertView::dismissWithClickedButtonIndex(int index, bool) {
    if (!isVisible() && !isHeld()) return;
    // Covers the will report, which dismiss() sends before it takes a reference of its own.
    auto self = sharedAs<AlertView>();
    dismiss(index);
}

void AlertView::dismiss(int index) {
    if (!isVisible() && !isHeld()) return;
    if (auto target = delegate.lock()) target->alertViewWillDismissWithButtonIndex(*this, index);
    auto self = sharedAs<AlertView>();
    endEditing(true);  // the keyboard goes with the alert's fields
    removeFromVisible();
    if (auto target = delegate.lock()) target->alertViewDidDismissWithButtonIndex(*this, index);
    // This may release captured references to this very alert; self keeps it alive until the
    // function returns.
    handler_ = nullptr;
}

std::vector<std::shared_ptr<AlertView>> AlertView::visibleAlerts() {
    return visibleList();
}

std::shared_ptr<AlertView> AlertView::topAlert() {
    return newestVisible();
}

void AlertView::reset() {
    // Handlers are cleared while the lists still lead to the alerts: one that captures its own
    // alert would otherwise keep it alive after the reset.
    for (const auto& alert : visibleList()) alert->handler_ = nullptr;
    for (const auto& alert : heldList()) alert->handler_ = nullptr;
    resetVisible();
}

void AlertView::describeExtra(Json& out) const {
    out["title"] = title;
    out["message"] = message;
    out["buttons"] = buttons_;
    out["cancelButtonIndex"] = cancelButtonIndex;
    out["visible"] = isVisible();
    if (alertViewStyle != AlertViewStyle::Default) out["style"] = toString(alertViewStyle);
    if (handler_) out["handler"] = true;
}

const char* toString(AlertViewStyle style) {
    switch (style) {
        case AlertViewStyle::Default:
            return "default";
        case AlertViewStyle::SecureTextInput:
            return "secureTextInput";
        case AlertViewStyle::PlainTextInput:
            return "plainTextInput";
        case AlertViewStyle::LoginAndPasswordInput:
            return "loginAndPasswordInput";
    }
    // Reached only by a value outside the enumeration, such as one made by a cast.
    return "default";
}

}  // namespace kit
