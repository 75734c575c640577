#pragma once

#include <functional>

#include "kit/foundation/json.h"
#include "kit/foundation/notification_center.h"
#include "kit/ui/geometry.h"

namespace kit {

inline constexpr const char* kKeyboardWillShowNotification = "UIKeyboardWillShowNotification";
inline constexpr const char* kKeyboardDidShowNotification = "UIKeyboardDidShowNotification";
inline constexpr const char* kKeyboardWillHideNotification = "UIKeyboardWillHideNotification";
inline constexpr const char* kKeyboardDidHideNotification = "UIKeyboardDidHideNotification";

// userInfo keys of the keyboard notifications; frames are [x, y, width, height]
// in screen coordinates.
inline constexpr const char* kKeyboardFrameBeginUserInfoKey = "UIKeyboardFrameBeginUserInfoKey";
inline constexpr const char* kKeyboardFrameEndUserInfoKey = "UIKeyboardFrameEndUserInfoKey";
inline constexpr const char* kKeyboardAnimationDurationUserInfoKey = "UIKeyboardAnimationDurationUserInfoKey";
inline constexpr const char* kKeyboardAnimationCurveUserInfoKey = "UIKeyboardAnimationCurveUserInfoKey";

// The on-screen keyboard. It shows while a text input is the first responder:
// text fields post the will/did-show pair when they take the focus (again on
// every change of focus between text inputs, as the phone platform does) and
// the will/did-hide pair when the focus leaves text input. Both notifications
// of a pair are posted at once, on the default notification centre, with no
// object and the keyboard's frames in userInfo.
class Keyboard {
  public:
    static constexpr double kHeight = 216;
    static constexpr double kAnimationDuration = 0.25;

    // Whether a text input (a text field, an editable text view) is the first responder.
    static bool isVisible();
    // Where the keyboard is when shown: the bottom kHeight points of the main screen.
    static Rect shownFrame();
    // Just below the main screen.
    static Rect hiddenFrame();
    // The main screen's size the keyboard lays itself against.
    static Size screenSize();

    // The end frame carried by a keyboard notification (a zero rect when absent).
    static Rect endFrame(const Notification& notification);

    // Posted by text inputs.
    static void postShow();
    static void postHide();

    // A text input takes the focus through this, so that the text input
    // losing the focus to it keeps the keyboard up (posts no hide).
    static bool moveFocusToTextInput(const std::function<bool()>& takeFocus);
    static bool isFocusMovingToTextInput();

  private:
    static Json userInfo(const Rect& begin, const Rect& end);
};

}  // namespace kit
