#include "kit/ui/alert_view.h"

namespace kit {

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
    addToVisible();
}

void AlertView::tapButtonAtIndex(int index) {
    if (!isVisible() || index < 0 || index >= numberOfButtons()) return;
    auto self = sharedAs<AlertView>();  // the list may hold the last reference
    if (auto target = delegate.lock()) target->alertViewClickedButtonAtIndex(*this, index);
    dismiss(index);
}

void AlertView::dismissWithClickedButtonIndex(int index, bool) {
    if (!isVisible()) return;
    auto self = sharedAs<AlertView>();
    dismiss(index);
}

void AlertView::dismiss(int index) {
    if (!isVisible()) return;
    if (auto target = delegate.lock()) target->alertViewWillDismissWithButtonIndex(*this, index);
    auto self = sharedAs<AlertView>();
    removeFromVisible();
    if (auto target = delegate.lock()) target->alertViewDidDismissWithButtonIndex(*this, index);
}

std::vector<std::shared_ptr<AlertView>> AlertView::visibleAlerts() {
    return visibleList();
}

std::shared_ptr<AlertView> AlertView::topAlert() {
    return newestVisible();
}

void AlertView::reset() {
    resetVisible();
}

void AlertView::describeExtra(Json& out) const {
    out["title"] = title;
    out["message"] = message;
    out["buttons"] = buttons_;
    out["cancelButtonIndex"] = cancelButtonIndex;
    out["visible"] = isVisible();
}

}  // namespace kit
