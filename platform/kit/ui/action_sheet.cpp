#include "kit/ui/action_sheet.h"

#include <algorithm>

namespace kit {

namespace {
std::vector<std::shared_ptr<ActionSheet>>& visibleList() {
    static std::vector<std::shared_ptr<ActionSheet>> list;
    return list;
}
}  // namespace

ActionSheet::ActionSheet(std::string title, std::weak_ptr<ActionSheetDelegate> delegate,
                         std::optional<std::string> cancelButtonTitle,
                         std::optional<std::string> destructiveButtonTitle,
                         std::vector<std::string> otherButtonTitles)
    : title(std::move(title)), delegate(std::move(delegate)) {
    if (destructiveButtonTitle) destructiveButtonIndex = addButtonWithTitle(*destructiveButtonTitle);
    for (const auto& other : otherButtonTitles) addButtonWithTitle(other);
    if (cancelButtonTitle) cancelButtonIndex = addButtonWithTitle(*cancelButtonTitle);
}

ActionSheet::~ActionSheet() = default;

int ActionSheet::addButtonWithTitle(const std::string& buttonTitle) {
    buttons_.push_back(buttonTitle);
    return numberOfButtons() - 1;
}

std::string ActionSheet::buttonTitleAtIndex(int index) const {
    if (index < 0 || index >= numberOfButtons()) return "";
    return buttons_[static_cast<std::size_t>(index)];
}

int ActionSheet::indexOfButton(const std::string& buttonTitle) const {
    auto it = std::find(buttons_.begin(), buttons_.end(), buttonTitle);
    return it == buttons_.end() ? -1 : static_cast<int>(it - buttons_.begin());
}

int ActionSheet::firstOtherButtonIndex() const {
    for (int index = 0; index < numberOfButtons(); ++index) {
        if (index != cancelButtonIndex && index != destructiveButtonIndex) return index;
    }
    return -1;
}

void ActionSheet::showInView(const std::shared_ptr<View>& view) {
    shownIn_ = view;
    if (visible_) return;
    visible_ = true;
    visibleList().push_back(sharedAs<ActionSheet>());
}

void ActionSheet::tapButtonAtIndex(int index) {
    if (!visible_ || index < 0 || index >= numberOfButtons()) return;
    auto self = sharedAs<ActionSheet>();
    if (auto target = delegate.lock()) target->actionSheetClickedButtonAtIndex(*this, index);
    dismiss(index);
}

void ActionSheet::dismissWithClickedButtonIndex(int index, bool) {
    auto self = sharedAs<ActionSheet>();
    dismiss(index);
}

void ActionSheet::dismiss(int index) {
    if (!visible_) return;
    auto self = sharedAs<ActionSheet>();
    if (auto target = delegate.lock()) target->actionSheetWillDismissWithButtonIndex(*this, index);
    visible_ = false;
    std::erase(visibleList(), self);
    if (auto target = delegate.lock()) target->actionSheetDidDismissWithButtonIndex(*this, index);
}

std::vector<std::shared_ptr<ActionSheet>> ActionSheet::visibleSheets() {
    return visibleList();
}

std::shared_ptr<ActionSheet> ActionSheet::topSheet() {
    return visibleList().empty() ? nullptr : visibleList().back();
}

void ActionSheet::reset() {
    auto list = std::move(visibleList());
    visibleList().clear();
    for (const auto& sheet : list) sheet->visible_ = false;
}

void ActionSheet::describeExtra(Json& out) const {
    out["title"] = title;
    out["buttons"] = buttons_;
    out["cancelButtonIndex"] = cancelButtonIndex;
    out["destructiveButtonIndex"] = destructiveButtonIndex;
    out["visible"] = visible_;
}

}  // namespace kit
