#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "kit/foundation/range.h"
#include "kit/ui/color.h"
#include "kit/ui/control.h"
#include "kit/ui/font.h"
#include "kit/ui/text_style.h"

namespace kit {

class TextField;

inline constexpr const char* kTextFieldTextDidBeginEditingNotification =
    "UITextFieldTextDidBeginEditingNotification";
inline constexpr const char* kTextFieldTextDidChangeNotification = "UITextFieldTextDidChangeNotification";
inline constexpr const char* kTextFieldTextDidEndEditingNotification =
    "UITextFieldTextDidEndEditingNotification";

// What a screen answers to its text field; every operation is optional.
// Ranges count UTF-16 code units.
class TextFieldDelegate {
  public:
    virtual ~TextFieldDelegate() = default;
    virtual bool textFieldShouldBeginEditing(TextField& /*textField*/) { return true; }
    virtual void textFieldDidBeginEditing(TextField& /*textField*/) {}
    virtual bool textFieldShouldEndEditing(TextField& /*textField*/) { return true; }
    virtual void textFieldDidEndEditing(TextField& /*textField*/) {}
    // The filter asked before every change the user makes: answering false
    // leaves the text as it was.
    virtual bool shouldChangeCharactersInRange(TextField& /*textField*/, Range /*range*/,
                                               const std::string& /*replacement*/) {
        return true;
    }
    virtual bool textFieldShouldClear(TextField& /*textField*/) { return true; }
    virtual bool textFieldShouldReturn(TextField& /*textField*/) { return true; }
};

enum class KeyboardType {
    Default,
    ASCIICapable,
    NumbersAndPunctuation,
    URL,
    NumberPad,
    PhonePad,
    NamePhonePad,
    EmailAddress,
    DecimalPad,
    Twitter,
    WebSearch
};
enum class ReturnKeyType { Default, Go, Google, Join, Next, Route, Search, Send, Yahoo, Done, EmergencyCall };
enum class TextFieldViewMode { Never, WhileEditing, UnlessEditing, Always };
enum class TextBorderStyle { None, Line, Bezel, RoundedRect };
enum class AutocapitalizationType { None, Words, Sentences, AllCharacters };
enum class AutocorrectionType { Default, No, Yes };

// `text` with `range` (UTF-16 units, clamped) replaced by `replacement`: what
// a filter computes to see the text a change would leave.
std::string replacingCharacters(std::string_view text, Range range, std::string_view replacement);
// The UTF-16 length of the last character (Unicode scalar) of `text`: the
// range a backspace at the end deletes (0 when empty).
std::size_t lastCharacterLength16(std::string_view text);

// A one-line text input.
//
// Setting `text` from code asks nobody and sends nothing. What the user does
// goes through the entry points below (the test driver's typing): each change
// is first offered to the delegate's shouldChangeCharactersInRange, and an
// accepted one sends EditingChanged and posts UITextFieldTextDidChangeNotification
// (object: std::weak_ptr<TextField>). The caret stays at the end of the text.
//
// Focus: becomeFirstResponder asks textFieldShouldBeginEditing (a disabled
// field never takes the focus), then reports textFieldDidBeginEditing,
// EditingDidBegin and the begin notification, and the keyboard shows (see
// keyboard.h). resignFirstResponder asks textFieldShouldEndEditing (not when
// forced by endEditing(true)), then reports textFieldDidEndEditing,
// EditingDidEnd and the end notification; the keyboard hides unless the focus
// moves to another text input.
class TextField : public Control {
  public:
    TextField() = default;
    explicit TextField(const Rect& frame) : Control(frame) {}
    ~TextField() override;

    std::string className() const override { return "UITextField"; }

    const std::string& text() const { return text_; }
    void setText(const std::string& text);
    std::string placeholder;
    Font font = Font::defaultFont();
    Color textColor = Color::blackColor();
    TextAlignment textAlignment = TextAlignment::Left;
    TextBorderStyle borderStyle = TextBorderStyle::None;
    bool secureTextEntry = false;
    KeyboardType keyboardType = KeyboardType::Default;
    ReturnKeyType returnKeyType = ReturnKeyType::Default;
    AutocapitalizationType autocapitalizationType = AutocapitalizationType::Sentences;
    AutocorrectionType autocorrectionType = AutocorrectionType::Default;
    bool enablesReturnKeyAutomatically = false;
    bool clearsOnBeginEditing = false;
    bool adjustsFontSizeToFitWidth = false;
    TextFieldViewMode clearButtonMode = TextFieldViewMode::Never;

    std::weak_ptr<TextFieldDelegate> delegate;

    // Side views, subviews of the field, shown according to their modes.
    void setLeftView(std::shared_ptr<View> view);
    void setRightView(std::shared_ptr<View> view);
    const std::shared_ptr<View>& leftView() const { return leftView_; }
    const std::shared_ptr<View>& rightView() const { return rightView_; }
    void setLeftViewMode(TextFieldViewMode mode);
    void setRightViewMode(TextFieldViewMode mode);
    TextFieldViewMode leftViewMode() const { return leftViewMode_; }
    TextFieldViewMode rightViewMode() const { return rightViewMode_; }

    bool isEditing() const { return editing_; }
    bool canBecomeFirstResponder() const override { return true; }
    bool becomeFirstResponder() override;
    bool resignFirstResponder() override;

    // What the user does. Each takes the focus first when the field does not
    // have it, and answers whether the text changed (or the key was handled).
    // Inserts at the caret (the end), as one change.
    bool insertText(const std::string& text);
    // Types `text` one character (Unicode scalar) at a time, each its own change.
    bool typeText(const std::string& text);
    // Deletes the last character.
    bool deleteBackward();
    // Replaces a range (UTF-16 units), as an edit menu or autocorrection would.
    bool replaceCharactersInRange(Range range, const std::string& replacement);
    // The clear button: asks textFieldShouldClear, then empties the field.
    bool clearButtonTapped();
    // The return key: asks textFieldShouldReturn; when it agrees, sends
    // EditingDidEndOnExit, which resigns the focus when anything listens to it.
    bool pressReturn();

    // Tapping the field gives it the focus.
    void touchUp(bool inside) override;

    void layoutSubviews() override;
    void describeExtra(Json& out) const override;

  protected:
    void stateDidChange() override;

  private:
    bool ensureEditing();
    // Offers the change to the delegate and applies it.
    bool change(Range range, const std::string& replacement);
    void replaceText(std::string text);
    // A secure text's bytes [begin, end) replaced in its own buffer.
    void replaceSecretBytes(std::size_t begin, std::size_t end, std::string_view replacement);
    void textChanged();
    void updateSideViews();

    std::string text_;
    bool editing_ = false;
    std::shared_ptr<View> leftView_;
    std::shared_ptr<View> rightView_;
    TextFieldViewMode leftViewMode_ = TextFieldViewMode::Never;
    TextFieldViewMode rightViewMode_ = TextFieldViewMode::Never;
};

const char* toString(TextBorderStyle style);
const char* toString(KeyboardType type);
const char* toString(ReturnKeyType type);

}  // namespace kit
