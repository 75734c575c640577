#include "kit/ui/alert_view.h"

#include <algorithm>

namespace kit {

namespace {
std::vector<std::shared_ptr<AlertView>>& visibleList() {
    static std::vector<std::shared_ptr<AlertView>> list;
    return list;
}
}  // namespace

AlertView::AlertView(std::string title, std::string message, std::weak_ptr<AlertViewDelegate> delegate,
                     std::optional<std::string> cancelButtonTitle, std::vector<std::string> otherButtonTitles)
    : title(std::move(title)), message(std::move(message)), delegate(std::move(delegate)) {
    if (cancelButtonTitle) {
        buttons_.push_back(*cancelButtonTitle);
        cancelButtonIndex = 0;
    }
    for (auto& other : otherButtonTitles) buttons_.push_back(std::move(other));
}

AlertView::~AlertView() = default;

int AlertView::addButtonWithTitle(const std::string& buttonTitle) {
    buttons_.push_back(buttonTitle);
    return numberOfButtons() - 1;
}

std::string AlertView::buttonTitleAtIndex(int index) const {
    if (index < 0 || index >= numberOfButtons()) return "";
    return buttons_[static_cast<std::size_t>(index)];
}

int AlertView::indexOfButton(const std::string& buttonTitle) const {
    auto it = std::find(buttons_.begin(), buttons_.end(), buttonTitle);
    return it == buttons_.end() ? -1 : static_cast<int>(it - buttons_.begin());
}

int AlertView::firstOtherButtonIndex() const {
    for (int index = 0; index < numberOfButtons(); ++index) {
        if (index != cancelButtonIndex) return index;
    }
    return -1;
}

int AlertView::numberOfTextFields() const {
    switch (alertViewStyle) {
        case AlertViewStyle::Default:
            return 0;
        case AlertViewStyle::SecureTextInput:
        case AlertViewStyle::PlainTextInput:
            return 1;
        case AlertViewStyle::LoginAndPasswordInput:
            return 2;
    }
    return 0;
}

std::string AlertView::textAtIndex(int index) const {
    if (index < 0 || index >= numberOfTextFields() || static_cast<std::size_t>(index) >= texts_.size())
        return "";
    return texts_[static_cast<std::size_t>(index)];
}

void AlertView::setTextAtIndex(int index, std::string text) {
    if (index < 0 || index >= numberOfTextFields()) return;
    if (texts_.size() <= static_cast<std::size_t>(index)) texts_.resize(static_cast<std::size_t>(index) + 1);
    texts_[static_cast<std::size_t>(index)] = std::move(text);
}

void AlertView::show() {
    if (visible_) return;
    visible_ = true;
    visibleList().push_back(sharedAs<AlertView>());
}

void AlertView::tapButtonAtIndex(int index) {
    if (!visible_ || index < 0 || index >= numberOfButtons()) return;
    auto self = sharedAs<AlertView>();  // the list may hold the last reference
    if (auto target = delegate.lock()) target->alertViewClickedButtonAtIndex(*this, index);
    dismiss(index);
}

void AlertView::dismissWithClickedButtonIndex(int index, bool) {
    if (!visible_) return;
    auto self = sharedAs<AlertView>();
    dismiss(index);
}

void AlertView::dismiss(int index) {
    if (!visible_) return;
    if (auto target = delegate.lock()) target->alertViewWillDismissWithButtonIndex(*this, index);
    visible_ = false;
    auto self = sharedAs<AlertView>();
    std::erase(visibleList(), self);
    if (auto target = delegate.lock()) target->alertViewDidDismissWithButtonIndex(*this, index);
}

std::vector<std::shared_ptr<AlertView>> AlertView::visibleAlerts() {
    return visibleList();
}

std::shared_ptr<AlertView> AlertView::topAlert() {
    return visibleList().empty() ? nullptr : visibleList().back();
}

void AlertView::reset() {
    auto list = std::move(visibleList());
    visibleList().clear();
    for (const auto& alert : list) alert->visible_ = false;
}

void AlertView::describeExtra(Json& out) const {
    out["title"] = title;
    out["message"] = message;
    out["buttons"] = buttons_;
    out["cancelButtonIndex"] = cancelButtonIndex;
    out["visible"] = visible_;
}

}  // namespace kit
