#pragma once

#include <memory>
#include <string>

#include "kit/foundation/range.h"
#include "kit/ui/color.h"
#include "kit/ui/font.h"
#include "kit/ui/scroll_view.h"
#include "kit/ui/text_style.h"

namespace kit {

class TextView;

// What a screen answers to its text view; every operation is optional. The
// text view's delegate is its scroll view's delegate too. Ranges count UTF-16
// code units, as a text field's do.
class TextViewDelegate : public virtual ScrollViewDelegate {
  public:
    virtual bool textViewShouldBeginEditing(TextView& /*textView*/) { return true; }
    virtual void textViewDidBeginEditing(TextView& /*textView*/) {}
    virtual bool textViewShouldEndEditing(TextView& /*textView*/) { return true; }
    virtual void textViewDidEndEditing(TextView& /*textView*/) {}
    // The filter asked before every change the user makes: answering false
    // leaves the text as it was. The return key arrives as the change "\n".
    virtual bool shouldChangeTextInRange(TextView& /*textView*/, Range /*range*/,
                                         const std::string& /*replacement*/) {
        return true;
    }
    // After every change the user makes (never after text set from code).
    virtual void textViewDidChange(TextView& /*textView*/) {}
};

// A multi-line text input that scrolls its text.
//
// Setting the text from code asks nobody and reports nothing. What the user
// does goes through the entry points below (the test driver's typing): each
// change is offered to the delegate's shouldChangeTextInRange first, and an
// accepted one is reported to textViewDidChange. The caret stays at the end.
//
// Focus: only an editable text view takes it, from code or from a user's tap
// (TouchScreen; a tap also needs it selectable). becomeFirstResponder asks
// textViewShouldBeginEditing, then reports textViewDidBeginEditing and the
// keyboard shows; resignFirstResponder asks textViewShouldEndEditing (not when
// forced by endEditing(true)), then reports textViewDidEndEditing and the
// keyboard hides unless the focus moves to another text input (keyboard.h).
//
// The placeholder is what shows while the text is empty, focused or not.
class TextView : public ScrollView {
  public:
    TextView();
    explicit TextView(const Rect& frame);
    ~TextView() override;

    std::string className() const override { return "UITextView"; }

    const std::string& text() const { return text_; }
    void setText(const std::string& text);
    Font font = Font::systemFont(12);
    Color textColor = Color::blackColor();
    TextAlignment textAlignment = TextAlignment::Left;
    // Not editable: the view takes no focus and no typing.
    bool editable = true;
    bool selectable = true;
    std::string placeholder;
    bool isShowingPlaceholder() const { return text_.empty() && !placeholder.empty(); }

    // The delegate is the scroll view's delegate too; one that is not a
    // TextViewDelegate hears only the scrolling.
    void setDelegate(std::weak_ptr<ScrollViewDelegate> delegate) override;
    std::shared_ptr<TextViewDelegate> textDelegate() const { return textDelegate_.lock(); }

    // Whether a tap on the view gives it the focus: it must be editable and
    // selectable (a read-only one leaves the tap to what lies behind it).
    bool takesFocusOnTap() const { return editable && selectable; }

    bool isEditing() const { return editing_; }
    bool canBecomeFirstResponder() const override { return editable; }
    bool becomeFirstResponder() override;
    bool resignFirstResponder() override;

    // What the user does. Each takes the focus first when the view does not
    // have it, and answers whether the text changed.
    // Inserts at the caret (the end), as one change (a paste).
    bool insertText(const std::string& text);
    // Types `text` one character (Unicode scalar) at a time, each its own
    // change; typing stops when the view loses the focus on the way (a
    // delegate that ends editing on the return key).
    bool typeText(const std::string& text);
    // Deletes the last character.
    bool deleteBackward();

    void describeExtra(Json& out) const override;

  private:
    bool ensureEditing();
    // Offers the change to the delegate and applies it.
    bool change(Range range, const std::string& replacement);

    std::string text_;
    bool editing_ = false;
    std::weak_ptr<TextViewDelegate> textDelegate_;
};

}  // namespace kit
