/*
 * Builds the account button and carries out its tap and swipe, both of which depend on whether
 * there is a current user. The login state is read anew on each call, while a button's picture
 * changes only through setImage().
 */
#include "screen/account_button.h"

#include "kit/ui/image.h"
#include "kit/widgets/side_menu_controller.h"
#include "screen/navigator.h"
#include "user/current_user.h"

namespace mw::AccountButton {

std::string currentImageName() {
    return currentUser() ? kLoggedInImage : kLoggedOutImage;
}

std::shared_ptr<kit::Button> make(const std::string& imageName) {
    auto button = kit::Button::withType(kit::ButtonType::Custom);
    button->setFrame(kit::Rect(0, 0, 32, 32));
    setImage(button.get(), imageName);
    return button;
}

void setImage(kit::Button* button, const std::string& imageName) {
    // A null button is ignored, so a caller may pass one that has not been built.
    if (button != nullptr) button->setImage(kit::Image::named(imageName), kit::ControlState::Normal);
}

namespace {
// No keyboard stays up over the menu, whether it belongs to the screen or the container.
std::shared_ptr<kit::SideMenuController> endEditingForMenu(kit::ViewController& root) {
    root.view()->endEditing(true);
    auto container = kit::SideMenuController::containing(root);
    if (container) container->view()->endEditing(true);
    return container;
}
}  // namespace

void open(kit::ViewController& root) {
    if (currentUser()) {
        // If root sits in no side menu container, its own editing still ends but no menu appears.
        if (auto container = endEditingForMenu(root)) container->presentMenuViewController();
        return;
    }
    Navigator::installed().presentLogin(root, true);
}

void swipe(kit::ViewController& root, const kit::Point& velocity) {
    if (!currentUser()) return;
    // Editing ends before the direction is checked, so a leftward swipe also closes the keyboard.
    auto container = endEditingForMenu(root);
    // A velocity of (300, 0) opens the menu; (300, 2) does not.
    if (container && velocity.x > 0 && velocity.y == 0) container->presentMenuViewController();
}

}  // namespace mw::AccountButton
