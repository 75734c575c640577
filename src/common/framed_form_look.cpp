/*
 * Gives the account screens one look: their colours, navigation bar, framed fields and login
 * button. dressAccountScreen sets a screen's title and background, then passes its bar to
 * dressAccountBar. The two builders differ in what is left to the caller: addFieldFrame has
 * already put its frame into the given view, while makeGreenLoginButton returns a button that
 * still has to be added to one.
 */
#include "common/framed_form_look.h"

#include "common/color_tools.h"
#include "common/form_style.h"
#include "common/theme.h"
#include "kit/ui/font.h"
#include "kit/ui/navigation_controller.h"
#include "kit/ui/text_attributes.h"

namespace mw {

kit::Color accountBarBlue() {
    return kit::Color::rgb(58, 164, 249);
}

kit::Color accountButtonGreen() {
    return ColorTools::colorWithHexString("#18b15f");
}

void dressAccountBar(kit::NavigationBar& bar) {
    bar.barTintColor = accountBarBlue();
    kit::TextAttributes title;
    title.foregroundColor = kit::Color::whiteColor();
    title.font = kit::Font::named("Arial-BoldMT", 18);
    bar.setTitleTextAttributes(title);
}

void dressAccountScreen(kit::ViewController& screen, const std::string& title) {
    screen.setTitle(title);
    screen.view()->backgroundColor = kPageBackground;
    // A screen outside a navigation controller has no bar to dress. The bar is the controller's,
    // so its colours reach beyond this one screen.
    if (auto navigation = screen.navigationController()) dressAccountBar(*navigation->navigationBar());
}

std::shared_ptr<kit::Button> addFieldFrame(kit::View& view, const kit::Rect& frame) {
    auto border = kit::Button::withType(kit::ButtonType::Custom);
    border->setFrame(frame);
    border->backgroundColor = kit::Color::whiteColor();
    border->layer.cornerRadius = 4;
    border->layer.borderWidth = 1;
    border->layer.borderColor = kFormBorder;
    view.addSubview(border);
    return border;
}

std::shared_ptr<kit::Button> makeGreenLoginButton(const kit::Rect& frame) {
    auto button = kit::Button::withType(kit::ButtonType::Custom);
    button->setFrame(frame);
    button->backgroundColor = accountButtonGreen();
    button->setTitle("登 录", kit::ControlState::Normal);
    button->setTitleColor(kit::Color::whiteColor(), kit::ControlState::Normal);
    button->titleLabel()->font = kit::Font::named("Arial-BoldMT", 15);
    button->layer.cornerRadius = 4;
    return button;
}

}  // namespace mw
