/*
 * Builds the button list of a sheet, shows the sheet or holds it back when the screen lock does
 * not admit it, and reports to a weakly held delegate. A tap and a dismissal from code both end in
 * dismiss(), which sends the will report, takes the sheet off the list and sends the did report; a
 * tap sends the clicked report before that.
 */
#include "kit/ui/action_sheet.h"

#include "kit/ui/screen_lock.h"

namespace kit {

ActionSheet::ActionSheet(std::string title, std::weak_ptr<ActionSheetDelegate> delegate,
                         std::optional<std::string> cancelButtonTitle,
                         std::optional<std::string> destructiveButtonTitle,
                         std::vector<std::string> otherButtonTitles)
    : title(std::move(title)), delegate(std::move(delegate)) {
    // The order of these steps fixes the numbering: with a destructive title, two others and a
    // cancel title, the indexes are 0, 1 and 2, and 3.
    if (destructiveButtonTitle) destructiveButtonIndex = addButtonWithTitle(*destructiveButtonTitle);
    for (const auto& other : otherButtonTitles) addButtonWithTitle(other);
    if (cancelButtonTitle) cancelButtonIndex = addButtonWithTitle(*cancelButtonTitle);
}

ActionSheet::~ActionSheet() = default;

int ActionSheet::firstOtherButtonIndex() const {
    for (int index = 0; index < numberOfButtons(); ++index) {
        if (index != cancelButtonIndex && index != destructiveButtonIndex) return index;
    }
    return -1;
}

void ActionSheet::showInView(const std::shared_ptr<View>& view) {
    // Noted before the lock is asked, so shownInView() answers for a held sheet too.
    shownIn_ = view;
    // One that is not the lock's waits under it.
    if (!ScreenLock::shared().admits(*this)) {
        holdUnderLock();
        return;
    }
    addToVisible();
}

void ActionSheet::tapButtonAtIndex(int index) {
    if (!isVisible() || index < 0 || index >= numberOfButtons()) return;
    // Keeps the sheet alive through the reports, as a delegate may drop other references to it.
    auto self = sharedAs<ActionSheet>();
    if (auto target = delegate.lock()) target->actionSheetClickedButtonAtIndex(*this, index);
    dismiss(index);
}

void ActionSheet::dismissWithClickedButtonIndex(int index, bool) {
    auto self = sharedAs<ActionSheet>();
    dismiss(index);
}

void ActionSheet::dismiss(int index) {
    if (!isVisible() && !isHeld()) return;
    auto self = sharedAs<ActionSheet>();
    if (auto target = delegate.lock()) target->actionSheetWillDismissWithButtonIndex(*this, index);
    removeFromVisible();
    // Locked anew, since the will report may have released or replaced the delegate.
    if (auto target = delegate.lock()) target->actionSheetDidDismissWithButtonIndex(*this, index);
}

std::vector<std::shared_ptr<ActionSheet>> ActionSheet::visibleSheets() {
    return visibleList();
}

std::shared_ptr<ActionSheet> ActionSheet::topSheet() {
    return newestVisible();
}

void ActionSheet::reset() {
    resetVisible();
}

void ActionSheet::describeExtra(Json& out) const {
    out["title"] = title;
    out["buttons"] = buttons_;
    out["cancelButtonIndex"] = cancelButtonIndex;
    out["destructiveButtonIndex"] = destructiveButtonIndex;
    out["visible"] = isVisible();
}

}  // namespace kit
