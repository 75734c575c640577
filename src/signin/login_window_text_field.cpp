/*
 * Dresses a text field as a login-name entry and lets the user pick a remembered name from a
 * drop-down. textWithleftImage wires the right button to shiftAction, which lays a ComboBox over
 * the field; the box reports back to didChangeComboBoxValue, which removes it and hands the name
 * to loginWindowDelegate. The field does not write the name into itself: that is left to the
 * delegate.
 */
#include "signin/login_window_text_field.h"

#include <utility>

#include "kit/foundation/run_loop.h"
#include "kit/ui/font.h"
#include "kit/ui/image.h"
#include "screen/form_style.h"
#include "screen/theme.h"

namespace mw {

namespace {
constexpr double kSideViewWidth = 40;
constexpr double kSideViewHeight = 28;
}  // namespace

LoginWindowTextField::~LoginWindowTextField() = default;

std::shared_ptr<LoginWindowTextField> LoginWindowTextField::textWithleftImage(
    const std::string& leftImageName, const std::optional<std::string>& rightImageName,
    const std::string& placeName) {
    // Takes the size the field has now and is not resized here later, so the field needs its final
    // bounds before this call.
    auto frameView = kit::make<kit::Button>(bounds());
    frameView->backgroundColor = kit::Color::whiteColor();
    frameView->layer.cornerRadius = 4;
    frameView->layer.masksToBounds = true;
    frameView->layer.borderWidth = 1;
    frameView->layer.borderColor = kFormBorder;
    // The frame is a button covering the whole field; if it took touches, the text under it could
    // not be tapped.
    frameView->userInteractionEnabled = false;
    addSubview(frameView);

    textColor = kit::Color::blackColor();
    font = arialBold(13);
    placeholder = placeName;
    this->placeName = placeName;

    leftImage = kit::make<kit::ImageView>(kit::Rect(0, 0, kSideViewWidth, kSideViewHeight));
    leftImage->image = kit::Image::named(leftImageName);
    leftImage->contentMode = kit::ContentMode::ScaleAspectFit;
    setLeftView(leftImage);

    rightImage = kit::make<kit::Button>(kit::Rect(0, 0, kSideViewWidth, kSideViewHeight));
    // Without a picture the button is still there and still opens the list.
    if (rightImageName) rightImage->setImage(kit::Image::named(*rightImageName), kit::ControlState::Normal);
    rightImage->imageView()->contentMode = kit::ContentMode::ScaleAspectFit;
    rightImage->addTarget(sharedAs<LoginWindowTextField>(), &LoginWindowTextField::shiftAction,
                          kit::ControlEvent::TouchUpInside);
    setRightView(rightImage);

    setLeftViewMode(kit::TextFieldViewMode::Always);
    setRightViewMode(kit::TextFieldViewMode::Always);
    return sharedAs<LoginWindowTextField>();
}

void LoginWindowTextField::shiftAction() {
    if (comboBox_) comboBox_->removeFromSuperview();
    // Over the field itself, so that the list drops from where the name is.
    comboBox_ = kit::make<kit::ComboBox>(bounds());
    // Held weakly, since the field owns the box: a strong reference back would keep both alive for
    // good.
    comboBox_->delegate = std::weak_ptr<kit::ComboBoxDelegate>(sharedAs<LoginWindowTextField>());
    comboBox_->setRows(userLists);
    addSubview(comboBox_);
}

void LoginWindowTextField::didChangeComboBoxValue(kit::ComboBox& comboBox, int selectedIndex) {
    // The box lies over the whole field: once a name is picked it goes, or
    // neither the field nor its drop-down button could be touched again.
    if (comboBox_.get() == &comboBox) {
        // The box is still inside its own callback here. comboBox_ is emptied at once, while the
        // lambda keeps the box alive until the run loop has taken it off the screen.
        auto picked = std::exchange(comboBox_, nullptr);
        kit::RunLoop::main().post([picked] { picked->removeFromSuperview(); });
    }
    auto delegate = loginWindowDelegate.lock();
    // The names may have changed since the list dropped down.
    if (!delegate || selectedIndex < 0 || static_cast<std::size_t>(selectedIndex) >= userLists.size()) return;
    // With two names, indexes 0 and 1 get here, while -1 and 2 have already returned.
    delegate->shiftAccount(userLists[static_cast<std::size_t>(selectedIndex)]);
}

void LoginWindowTextField::describeExtra(kit::Json& out) const {
    kit::TextField::describeExtra(out);
    out["userLists"] = userLists;
}

}  // namespace mw
