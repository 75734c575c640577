/*
 * Puts one shared look on a system button, so that callers choose only its frame and title.
 */
#include "security/green_action_button.h"

#include "kit/ui/font.h"
#include "signin/framed_form_look.h"

namespace mw {

std::shared_ptr<kit::Button> makeGreenActionButton(const kit::Rect& frame, const std::string& title) {
    auto button = kit::Button::withType(kit::ButtonType::System);
    button->setFrame(frame);
    button->backgroundColor = accountButtonGreen();
    button->titleLabel()->font = kit::Font::boldSystemFont(18);
    button->setTitle(title, kit::ControlState::Normal);
    button->setTitleColor(kit::Color::whiteColor(), kit::ControlState::Normal);
    button->layer.cornerRadius = 3;
    // Keeps whatever is drawn inside the button within the rounded corners.
    button->clipsToBounds = true;
    return button;
}

}  // namespace mw
