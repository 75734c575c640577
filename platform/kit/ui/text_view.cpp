/*
 * Sends all typing through one path: insertText, typeText and deleteBackward secure the focus with
 * ensureEditing, then hand a range and a replacement to change, which asks the delegate and
 * rewrites text_. Taking and giving up the focus wraps the base class's responder handling in
 * delegate calls and keyboard notices. Delegate calls may release the view, so the methods making
 * them hold a strong reference to it meanwhile.
 */
#include "kit/ui/text_view.h"

#include "kit/foundation/text.h"
#include "kit/ui/keyboard.h"
#include "kit/ui/screen_lock.h"
#include "kit/ui/text_field.h"

namespace kit {

TextView::TextView() : TextView(Rect()) {}

TextView::TextView(const Rect& frame) : ScrollView(frame) {
    backgroundColor = Color::whiteColor();
}

TextView::~TextView() = default;

void TextView::setText(const std::string& text) {
    text_ = text;
    setNeedsLayout();
}

void TextView::setDelegate(std::weak_ptr<ScrollViewDelegate> delegate) {
    // The cast comes first because the move in the next statement gives the pointer away.
    textDelegate_ = std::dynamic_pointer_cast<TextViewDelegate>(delegate.lock());
    ScrollView::setDelegate(std::move(delegate));
}

bool TextView::becomeFirstResponder() {
    if (isFirstResponder()) return true;
    if (!editable || !ScreenLock::shared().admits(*this)) return false;
    auto self = weak_from_this().lock();  // the callbacks may drop the last other owner
    if (auto d = textDelegate_.lock(); d && !d->textViewShouldBeginEditing(*this)) return false;
    // The base call makes the previous holder resign while the focus move is under way, which is
    // how a text view resigning there knows to skip its hide notice.
    if (!Keyboard::moveFocusToTextInput([this] { return ScrollView::becomeFirstResponder(); })) return false;
    editing_ = true;
    if (auto d = textDelegate_.lock()) d->textViewDidBeginEditing(*this);
    Keyboard::postShow();
    return true;
}

bool TextView::resignFirstResponder() {
    if (!isFirstResponder()) return ScrollView::resignFirstResponder();
    auto self = weak_from_this().lock();
    if (!isForcingResign()) {
        if (auto d = textDelegate_.lock(); d && !d->textViewShouldEndEditing(*this)) return false;
    }
    ScrollView::resignFirstResponder();
    // Cleared after the focus is released and before the delegate hears of it, so isEditing() is
    // already false in the callback.
    editing_ = false;
    if (auto d = textDelegate_.lock()) d->textViewDidEndEditing(*this);
    if (!Keyboard::isFocusMovingToTextInput()) Keyboard::postHide();
    return true;
}

bool TextView::ensureEditing() {
    // Typing reaches a view under a lock no more than a finger does.
    if (!editable || !ScreenLock::shared().admits(*this)) return false;
    return isFirstResponder() || becomeFirstResponder();
}

bool TextView::change(Range range, const std::string& replacement) {
    auto self = weak_from_this().lock();
    const Range r = range.clamped(text::length16(text_));
    if (auto d = textDelegate_.lock(); d && !d->shouldChangeTextInRange(*this, r, replacement)) return false;
    text_ = replacingCharacters(text_, r, replacement);
    setNeedsLayout();
    if (auto d = textDelegate_.lock()) d->textViewDidChange(*this);
    return true;
}

bool TextView::insertText(const std::string& inserted) {
    if (!ensureEditing()) return false;
    return change(Range{text::length16(text_), 0}, inserted);
}

bool TextView::typeText(const std::string& typed) {
    if (!ensureEditing()) return false;
    auto self = weak_from_this().lock();
    bool changed = false;
    for (const char32_t c : text::toUtf32(typed)) {
        // The user cannot type on once the keyboard has gone.
        if (!isFirstResponder()) break;
        // change stands left of the || so that it runs for each character even after an earlier
        // one succeeded; swapped, typing would stop at the first accepted character.
        changed = change(Range{text::length16(text_), 0}, text::fromUtf32(std::u32string(1, c))) || changed;
    }
    return changed;
}

bool TextView::deleteBackward() {
    // The focus is asked for before the text is looked at, so deleting in an empty view still
    // starts editing, though it answers false.
    if (!ensureEditing() || text_.empty()) return false;
    const std::size_t last = lastCharacterLength16(text_);
    // With 5 code units of text and a last character 2 units long, the range is {3, 2}.
    return change(Range{text::length16(text_) - last, last}, "");
}

void TextView::describeExtra(Json& out) const {
    ScrollView::describeExtra(out);
    out["text"] = text_;
    if (isShowingPlaceholder()) out["placeholder"] = placeholder;
    out["font"] = Json::array({font.name, font.size});
    out["textColor"] = colorJson(textColor);
    if (textAlignment != TextAlignment::Left) out["alignment"] = toString(textAlignment);
    if (editing_) out["editing"] = true;
    if (!editable) out["editable"] = false;
    if (!selectable) out["selectable"] = false;
}

}  // namespace kit
