/*
 * Widens the bottom insets by the height the keyboard covers, scrolls the focused view into what
 * is left, and takes the insets back afterwards. init registers the two handlers that drive this.
 * saved_ links them: it holds the insets from before the keyboard and, by being set, marks that
 * avoidance is on.
 */
#include "kit/widgets/keyboard_avoiding_scroll_view.h"

#include <algorithm>

#include "kit/ui/keyboard.h"

namespace kit {

KeyboardAvoidingScrollView::~KeyboardAvoidingScrollView() = default;

// Observed weakly: the centre forgets the view once it is gone.
void KeyboardAvoidingScrollView::init() {
    auto self = sharedAs<KeyboardAvoidingScrollView>();
    auto& center = NotificationCenter::defaultCenter();
    center.addObserver(self, kKeyboardWillShowNotification, &KeyboardAvoidingScrollView::keyboardWillShow);
    center.addObserver(self, kKeyboardWillHideNotification, &KeyboardAvoidingScrollView::keyboardWillHide);
}

void KeyboardAvoidingScrollView::keyboardWillShow(const Notification& notification) {
    auto focused = View::currentFirstResponder();
    if (!focused || !focused->isDescendantOf(this) || window() == nullptr) {
        restore();
        return;
    }
    // Saved on the first show only; a later show would otherwise record insets that are already
    // widened.
    if (!saved_) saved_ = Saved{contentInset(), scrollIndicatorInsets};

    // The window fills the screen, so its coordinates are the keyboard's.
    const Rect onScreen = convertRect(bounds(), nullptr);
    const Rect keyboard = Keyboard::endFrame(notification);
    // A view reaching from 64 to 667 with the keyboard's top at 451 has 216 covered. The clamp
    // gives 0 for a keyboard wholly below the view, and never more than the view's height.
    const double covered = std::clamp(onScreen.maxY() - keyboard.minY(), 0.0, onScreen.height());

    // Starts from the saved inset, not the current one, so a keyboard growing from 216 to 260 adds
    // 260 in all, not 476.
    EdgeInsets inset = saved_->contentInset;
    inset.bottom += covered;
    setContentInset(inset);
    EdgeInsets indicators = saved_->indicatorInsets;
    indicators.bottom += covered;
    scrollIndicatorInsets = indicators;

    // Scroll just enough for the focused view to lie in the uncovered part.
    const Rect field = focused->convertRect(focused->bounds(), this);
    const double visibleHeight = bounds().height() - covered;
    Point offset = contentOffset();
    // With 387 visible and offset 0, a field from 500 to 540 moves the offset to 540 - 387 = 153.
    if (field.maxY() > offset.y + visibleHeight) offset.y = field.maxY() - visibleHeight;
    // Tested second so that it wins: a field taller than the visible part shows its top.
    if (field.minY() < offset.y) offset.y = field.minY();
    offset.y = std::clamp(offset.y, minimumContentOffset().y, maximumContentOffset().y);
    setContentOffset(offset);
}

void KeyboardAvoidingScrollView::keyboardWillHide(const Notification&) {
    restore();
}

void KeyboardAvoidingScrollView::restore() {
    if (!saved_) return;
    const Saved saved = *saved_;
    // Cleared before the setters run, so isAvoidingKeyboard is already false while the old insets
    // go back in, and a second restore does nothing.
    saved_.reset();
    setContentInset(saved.contentInset);
    scrollIndicatorInsets = saved.indicatorInsets;
    const Point minimum = minimumContentOffset();
    const Point maximum = maximumContentOffset();
    const Point offset = contentOffset();
    setContentOffset(
        {std::clamp(offset.x, minimum.x, maximum.x), std::clamp(offset.y, minimum.y, maximum.y)});
}

void KeyboardAvoidingScrollView::describeExtra(Json& out) const {
    ScrollView::describeExtra(out);
    if (saved_) out["avoidingKeyboard"] = true;
}

}  // namespace kit
