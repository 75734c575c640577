/*
 * Takes input into text_, controls when it may be edited and describes the field for the tree
 * dump. An edit first gets the focus through ensureEditing(); change() then asks the delegate,
 * alters the bytes and ends in textChanged(), which sends the event and the notification. editing_
 * follows the focus and, with the view modes, decides which side views show. Ranges count UTF-16
 * units while text_ holds UTF-8, so change() converts between them. With secureTextEntry set,
 * text_ is overwritten before its bytes are let go.
 */
#include "kit/ui/text_field.h"

#include <algorithm>

#include "kit/foundation/digest.h"
#include "kit/foundation/notification_center.h"
#include "kit/foundation/text.h"
#include "kit/ui/keyboard.h"
#include "kit/ui/screen_lock.h"

namespace kit {

namespace {

bool visibleInMode(TextFieldViewMode mode, bool editing) {
    switch (mode) {
        case TextFieldViewMode::Never:
            return false;
        case TextFieldViewMode::WhileEditing:
            return editing;
        case TextFieldViewMode::UnlessEditing:
            return !editing;
        case TextFieldViewMode::Always:
            return true;
    }
    return false;
}

}  // namespace

std::string replacingCharacters(std::string_view text, Range range, std::string_view replacement) {
    return text::replace16(text, range.location, range.length, replacement);
}

// Steps back over UTF-8 continuation bytes (10xxxxxx) to the last lead byte. The euro sign has 3
// bytes and gives 1 unit; U+1F600 has 4 bytes and gives 2, a surrogate pair, so deleteBackward()
// takes both halves. Of a letter followed by a combining accent, it measures the accent alone.
std::size_t lastCharacterLength16(std::string_view text) {
    if (text.empty()) return 0;
    std::size_t start = text.size() - 1;
    while (start > 0 && (static_cast<unsigned char>(text[start]) & 0xC0) == 0x80) --start;
    return text.size() - start == 4 ? 2 : 1;
}

TextField::~TextField() {
    // The string's own destructor frees the buffer without overwriting it, so this has to come
    // first.
    if (secureTextEntry) wipe(text_);
}

void TextField::replaceText(std::string text) {
    // A password's old bytes are overwritten, not left in freed memory.
    if (secureTextEntry) wipe(text_);
    text_ = std::move(text);
}

// A change made by the program: unlike change(), it asks no delegate and sends neither
// EditingChanged nor the notification.
void TextField::setText(const std::string& text) {
    replaceText(text);
    setNeedsLayout();
}

void TextField::setLeftView(std::shared_ptr<View> view) {
    if (leftView_) leftView_->removeFromSuperview();
    leftView_ = std::move(view);
    if (leftView_) addSubview(leftView_);
    updateSideViews();
}

void TextField::setRightView(std::shared_ptr<View> view) {
    if (rightView_) rightView_->removeFromSuperview();
    rightView_ = std::move(view);
    if (rightView_) addSubview(rightView_);
    updateSideViews();
}

void TextField::setLeftViewMode(TextFieldViewMode mode) {
    leftViewMode_ = mode;
    updateSideViews();
}

void TextField::setRightViewMode(TextFieldViewMode mode) {
    rightViewMode_ = mode;
    updateSideViews();
}

// Must run after each change of a side view, its mode or editing_, since the hidden flags are not
// derived anywhere else.
void TextField::updateSideViews() {
    if (leftView_) leftView_->hidden = !visibleInMode(leftViewMode_, editing_);
    if (rightView_) rightView_->hidden = !visibleInMode(rightViewMode_, editing_);
    layoutSubviews();
}

void TextField::layoutSubviews() {
    const Rect box = bounds();
    if (leftView_) {
        const Size size = leftView_->frame().size;
        leftView_->setFrame(Rect(0, (box.height() - size.height) / 2, size.width, size.height));
    }
    if (rightView_) {
        const Size size = rightView_->frame().size;
        // The view keeps its size and is centred vertically: 20 by 20 in a field of 200 by 30
        // lands at x = 180, y = 5. Hidden views are placed too.
        rightView_->setFrame(
            Rect(box.width() - size.width, (box.height() - size.height) / 2, size.width, size.height));
    }
}

void TextField::stateDidChange() {
    // Disabling the field takes the focus away, as the platform does.
    if (!isEnabled() && isFirstResponder()) resignFirstResponder();
}

bool TextField::becomeFirstResponder() {
    if (isFirstResponder()) return true;
    if (!isEnabled() || !ScreenLock::shared().admits(*this)) return false;
    auto self = weak_from_this().lock();  // the callbacks may drop the last other owner
    if (auto d = delegate.lock(); d && !d->textFieldShouldBeginEditing(*this)) return false;
    // The base call runs inside the keyboard's focus move. A text field that resigns while
    // isFocusMovingToTextInput() is true posts no hide, so the keyboard is not reported gone when
    // focus passes from field to field.
    if (!Keyboard::moveFocusToTextInput([this] { return Control::becomeFirstResponder(); })) return false;
    // Set before updateSideViews(), which reads it for the WhileEditing and UnlessEditing modes.
    editing_ = true;
    // This clearing asks no textFieldShouldClear and sends no EditingChanged.
    if (clearsOnBeginEditing) replaceText({});
    updateSideViews();
    // The delegate is locked afresh, as the callbacks before this point may have replaced or
    // released it.
    if (auto d = delegate.lock()) d->textFieldDidBeginEditing(*this);
    sendActionsForControlEvents(ControlEvent::EditingDidBegin);
    NotificationCenter::defaultCenter().post(kTextFieldTextDidBeginEditingNotification, weakAs<TextField>());
    Keyboard::postShow();
    return true;
}

bool TextField::resignFirstResponder() {
    if (!isFirstResponder()) return Control::resignFirstResponder();
    auto self = weak_from_this().lock();
    // A forced resign skips the question, so the delegate cannot hold on to the focus then.
    if (!isForcingResign()) {
        if (auto d = delegate.lock(); d && !d->textFieldShouldEndEditing(*this)) return false;
    }
    Control::resignFirstResponder();
    editing_ = false;
    updateSideViews();
    if (auto d = delegate.lock()) d->textFieldDidEndEditing(*this);
    sendActionsForControlEvents(ControlEvent::EditingDidEnd);
    NotificationCenter::defaultCenter().post(kTextFieldTextDidEndEditingNotification, weakAs<TextField>());
    if (!Keyboard::isFocusMovingToTextInput()) Keyboard::postHide();
    return true;
}

// The lock is checked even for a field that already has the focus, because becomeFirstResponder()
// returns true for such a field before it looks at the lock.
bool TextField::ensureEditing() {
    // Typing reaches a field under a lock no more than a finger does.
    if (!ScreenLock::shared().admits(*this)) return false;
    return isFirstResponder() || becomeFirstResponder();
}

bool TextField::change(Range range, const std::string& replacement) {
    auto self = weak_from_this().lock();
    const Range r = range.clamped(text::length16(text_));
    // The delegate is shown the clamped range, and a refusal leaves the text untouched with
    // nothing sent.
    if (auto d = delegate.lock(); d && !d->shouldChangeCharactersInRange(*this, r, replacement)) return false;
    // Turns units into bytes: in "é1" the range {1, 1} becomes bytes 2 to 3, as é is one unit but
    // two bytes. If either offset comes back empty, the whole text is rebuilt below, and
    // replaceText() still wipes the old one.
    const auto begin = text::byteOffset16(text_, r.location);
    const auto end = text::byteOffset16(text_, r.location + r.length);
    if (secureTextEntry && begin && end) {
        replaceSecretBytes(*begin, *end, replacement);
    } else {
        replaceText(replacingCharacters(text_, r, replacement));
    }
    textChanged();
    return true;
}

void TextField::replaceSecretBytes(std::size_t begin, std::size_t end, std::string_view replacement) {
    // A password is changed where it lies: a text made anew for every key
    // would leave a copy of it behind in each buffer it let go.
    const std::size_t size = text_.size() - (end - begin) + replacement.size();
    // Growing by hand keeps the old buffer within reach for the wipe. With capacity 15 and 16
    // bytes needed, max(16, 30) reserves 30, so the appends do not reallocate and the next keys
    // fit in place.
    if (size > text_.capacity()) {
        std::string grown;
        grown.reserve(std::max(size, 2 * text_.capacity()));
        grown.append(text_, 0, begin).append(replacement).append(text_, end);
        wipe(text_);
        text_ = std::move(grown);
        return;
    }
    const std::size_t before = text_.size();
    text_.replace(begin, end - begin, replacement);
    // A shorter text would keep its old last bytes past its end: they are
    // overwritten.
    const std::size_t after = text_.size();
    if (after < before) {
        // Cutting "bc" out of "abcdef" leaves "adef" with the old f still at index 5. Growing back
        // to 6 writes zeros over indexes 4 and 5, within the capacity, and the second resize
        // restores length 4.
        text_.resize(before, '\0');
        text_.resize(after);
    }
}

void TextField::textChanged() {
    setNeedsLayout();
    sendActionsForControlEvents(ControlEvent::EditingChanged);
    NotificationCenter::defaultCenter().post(kTextFieldTextDidChangeNotification, weakAs<TextField>());
}

bool TextField::insertText(const std::string& inserted) {
    if (!ensureEditing()) return false;
    // An empty range at the end makes the change an append.
    return change(Range{text::length16(text_), 0}, inserted);
}

bool TextField::typeText(const std::string& typed) {
    if (!ensureEditing()) return false;
    bool changed = false;
    for (const char32_t c : text::toUtf32(typed)) {
        // Each code point is its own edit, so the delegate may refuse some and accept others; the
        // result is true if one was accepted. insertText() stands left of ||, or typing would stop
        // after the first success.
        changed = insertText(text::fromUtf32(std::u32string(1, c))) || changed;
    }
    return changed;
}

bool TextField::deleteBackward() {
    // The text is tested after the focus is taken, because clearsOnBeginEditing may just have
    // emptied it.
    if (!ensureEditing() || text_.empty()) return false;
    const std::size_t length = text::length16(text_);
    const std::size_t last = lastCharacterLength16(text_);
    return change(Range{length - last, last}, "");
}

bool TextField::replaceCharactersInRange(Range range, const std::string& replacement) {
    if (!ensureEditing()) return false;
    return change(range, replacement);
}

bool TextField::clearButtonTapped() {
    if (!ensureEditing()) return false;
    auto self = weak_from_this().lock();
    // Clearing has its own question and does not ask shouldChangeCharactersInRange. Once allowed,
    // textChanged() runs even if the text was already empty.
    if (auto d = delegate.lock(); d && !d->textFieldShouldClear(*this)) return false;
    replaceText({});
    textChanged();
    return true;
}

bool TextField::pressReturn() {
    if (!isFirstResponder() || !ScreenLock::shared().admits(*this)) return false;
    auto self = weak_from_this().lock();
    if (auto d = delegate.lock(); d && !d->textFieldShouldReturn(*this)) return false;
    // Return ends editing just when something listens for EditingDidEndOnExit; otherwise the field
    // keeps the focus. The result is true either way.
    if (hasActionsFor(ControlEvent::EditingDidEndOnExit)) {
        sendActionsForControlEvents(ControlEvent::EditingDidEndOnExit);
        resignFirstResponder();
    }
    return true;
}

void TextField::touchUp(bool inside) {
    // Read before the base call, which may change it: a field that was disabled when the touch
    // ended gets no focus from that touch.
    const bool enabled = isEnabled();
    Control::touchUp(inside);
    if (inside && enabled) becomeFirstResponder();
}

void TextField::describeExtra(Json& out) const {
    Control::describeExtra(out);
    if (secureTextEntry) {
        // Counted in place: a converted copy of the password would be left in
        // freed memory.
        const auto characters =
            static_cast<std::size_t>(std::count_if(text_.begin(), text_.end(), [](char byte) {
                return (static_cast<unsigned char>(byte) & 0xC0) != 0x80;
            }));
        // One bullet per code point, each 3 bytes in UTF-8: "né" has 3 bytes but 2 lead bytes, so
        // it yields 2 bullets in 6 bytes.
        std::string dots;
        dots.reserve(characters * 3);
        for (std::size_t i = 0; i < characters; ++i) dots += "\u2022";
        out["text"] = dots;
        out["secure"] = true;
    } else {
        out["text"] = text_;
    }
    if (!placeholder.empty()) out["placeholder"] = placeholder;
    out["font"] = Json::array({font.name, font.size});
    out["textColor"] = colorJson(textColor);
    if (textAlignment != TextAlignment::Left) out["alignment"] = toString(textAlignment);
    if (borderStyle != TextBorderStyle::None) out["borderStyle"] = toString(borderStyle);
    // Where the text goes: inside the side views that show. Said here, so a
    // drawing of the field never takes another subview (a button laid over
    // the whole field) for one.
    const double left = leftView_ && !leftView_->hidden ? std::max(0.0, leftView_->frame().maxX()) : 0;
    // Measured from the right edge: in a field 200 wide, a view starting at 180 gives 20. Both
    // numbers are written when either is above 0, so a left view 24 wide alone gives [24, 0].
    const double right =
        rightView_ && !rightView_->hidden ? std::max(0.0, bounds().width() - rightView_->frame().minX()) : 0;
    if (left > 0 || right > 0) out["sideInsets"] = Json::array({left, right});
    if (editing_) out["editing"] = true;
    if (keyboardType != KeyboardType::Default) out["keyboard"] = toString(keyboardType);
    if (returnKeyType != ReturnKeyType::Default) out["returnKey"] = toString(returnKeyType);
}

// These words go into the tree dump through describeExtra(), so renaming one changes that output.
// The last return covers a value that matches no enumerator, here and in the two functions below.
const char* toString(TextBorderStyle style) {
    switch (style) {
        case TextBorderStyle::None:
            return "none";
        case TextBorderStyle::Line:
            return "line";
        case TextBorderStyle::Bezel:
            return "bezel";
        case TextBorderStyle::RoundedRect:
            return "roundedRect";
    }
    return "none";
}

const char* toString(KeyboardType type) {
    switch (type) {
        case KeyboardType::Default:
            return "default";
        case KeyboardType::ASCIICapable:
            return "asciiCapable";
        case KeyboardType::NumbersAndPunctuation:
            return "numbersAndPunctuation";
        case KeyboardType::URL:
            return "url";
        case KeyboardType::NumberPad:
            return "numberPad";
        case KeyboardType::PhonePad:
            return "phonePad";
        case KeyboardType::NamePhonePad:
            return "namePhonePad";
        case KeyboardType::EmailAddress:
            return "emailAddress";
        case KeyboardType::DecimalPad:
            return "decimalPad";
        case KeyboardType::Twitter:
            return "twitter";
        case KeyboardType::WebSearch:
            return "webSearch";
    }
    return "default";
}

const char* toString(ReturnKeyType type) {
    switch (type) {
        case ReturnKeyType::Default:
            return "default";
        case ReturnKeyType::Go:
            return "go";
        case ReturnKeyType::Google:
            return "google";
        case ReturnKeyType::Join:
            return "join";
        case ReturnKeyType::Next:
            return "next";
        case ReturnKeyType::Route:
            return "route";
        case ReturnKeyType::Search:
            return "search";
        case ReturnKeyType::Send:
            return "send";
        case ReturnKeyType::Yahoo:
            return "yahoo";
        case ReturnKeyType::Done:
            return "done";
        case ReturnKeyType::EmergencyCall:
            return "emergencyCall";
    }
    return "default";
}

}  // namespace kit
