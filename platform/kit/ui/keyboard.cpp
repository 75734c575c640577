/*
 * Answers from the current first responder whether the on-screen keyboard is up, works out its
 * frames from the main screen's size, and posts its notifications. No shown or hidden state is
 * kept here. The one thing stored is a process-wide flag, raised while a text input takes the
 * focus, which the input losing it can read before deciding to post a hide.
 */
#include "kit/ui/keyboard.h"

#include "kit/ui/application.h"
#include "kit/ui/text_field.h"
#include "kit/ui/text_view.h"
#include "kit/ui/view.h"

namespace kit {

namespace {
bool& focusMovingToTextInput() {
    static bool moving = false;
    return moving;
}
}  // namespace

bool Keyboard::isVisible() {
    const auto responder = View::currentFirstResponder();
    if (dynamic_cast<const TextField*>(responder.get()) != nullptr) return true;
    const auto* textView = dynamic_cast<const TextView*>(responder.get());
    // A text view that is not editable can hold the focus without bringing the keyboard up.
    return textView != nullptr && textView->editable;
}

bool Keyboard::moveFocusToTextInput(const std::function<bool()>& takeFocus) {
    bool& moving = focusMovingToTextInput();
    const bool previous = moving;
    moving = true;
    const bool took = takeFocus();
    // Put back to what it was, not to false, so a focus move nested inside another leaves the
    // outer one's flag raised.
    moving = previous;
    return took;
}

bool Keyboard::isFocusMovingToTextInput() {
    return focusMovingToTextInput();
}

Size Keyboard::screenSize() {
    return Application::shared().mainScreenSize();
}

Rect Keyboard::shownFrame() {
    const Size screen = screenSize();
    return Rect(0, screen.height - kHeight, screen.width, kHeight);
}

// The same size as the shown frame, moved down by kHeight: on a 375 × 667 screen the keyboard is
// shown at y 451 and hidden at y 667.
Rect Keyboard::hiddenFrame() {
    const Size screen = screenSize();
    return Rect(0, screen.height, screen.width, kHeight);
}

Rect Keyboard::endFrame(const Notification& notification) {
    const Value frame = Value(notification.userInfo)[kKeyboardFrameEndUserInfoKey];
    // Anything but an array of four gives the zero rect, so a notification without a frame is
    // harmless to read.
    if (!frame.isArray() || frame.size() != 4) return {};
    return Rect(doubleValue(frame[0]), doubleValue(frame[1]), doubleValue(frame[2]), doubleValue(frame[3]));
}

Json Keyboard::userInfo(const Rect& begin, const Rect& end) {
    Json info = Json::object();
    info[kKeyboardFrameBeginUserInfoKey] = rectJson(begin);
    info[kKeyboardFrameEndUserInfoKey] = rectJson(end);
    info[kKeyboardAnimationDurationUserInfoKey] = kAnimationDuration;
    info[kKeyboardAnimationCurveUserInfoKey] = 7;
    return info;
}

void Keyboard::postShow() {
    auto& center = NotificationCenter::defaultCenter();
    const Json info = userInfo(hiddenFrame(), shownFrame());
    center.post(kKeyboardWillShowNotification, {}, info);
    center.post(kKeyboardDidShowNotification, {}, info);
}

void Keyboard::postHide() {
    auto& center = NotificationCenter::defaultCenter();
    const Json info = userInfo(shownFrame(), hiddenFrame());
    center.post(kKeyboardWillHideNotification, {}, info);
    center.post(kKeyboardDidHideNotification, {}, info);
}

}  // namespace kit
