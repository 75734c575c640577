#pragma once

#include <optional>
#include <string>

#include "kit/foundation/notification_center.h"
#include "kit/ui/scroll_view.h"

namespace kit {

// A scroll view that keeps the focused text input inside it clear of the
// keyboard.
//
// When the keyboard shows (or shows again for a change of focus) while the
// first responder is a view inside this one and this one is in a window, the
// part of it the keyboard covers is added to the bottom of the content inset
// (and of the indicator insets), and the content scrolls just far enough for
// the focused view to lie fully in the part left uncovered. When the keyboard
// hides, or the focus moves to a text input elsewhere, the insets go back to
// what they were before the keyboard came, and the content stays where the
// user last saw it (as far as the content reaches without the keyboard),
// whether the user scrolled it or the keyboard did: a screen presented over
// the form (the photo album) and closed again finds the form where it was.
class KeyboardAvoidingScrollView : public ScrollView {
  public:
    KeyboardAvoidingScrollView() = default;
    explicit KeyboardAvoidingScrollView(const Rect& frame) : ScrollView(frame) {}
    ~KeyboardAvoidingScrollView() override;
    void init();

    std::string className() const override { return "KeyboardAvoidingScrollView"; }

    // Whether the keyboard's insets are applied now.
    bool isAvoidingKeyboard() const { return saved_.has_value(); }

    void describeExtra(Json& out) const override;

  private:
    struct Saved {
        EdgeInsets contentInset;
        EdgeInsets indicatorInsets;
    };
    void keyboardWillShow(const Notification& notification);
    void keyboardWillHide(const Notification& notification);
    void restore();

    std::optional<Saved> saved_;
};

}  // namespace kit
