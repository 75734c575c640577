/*
 * Applies the account look to screens and bars and makes the framed parts that go with it.
 * dressAccountScreen sets the page and passes the bar on to dressAccountBar; the frame and the
 * button both start from UIInitButton.
 */
#include "screen/framed_form_look.h"

#include "kit/ui/font.h"
#include "kit/ui/navigation_controller.h"
#include "kit/ui/text_attributes.h"
#include "screen/color_tools.h"
#include "screen/form_style.h"
#include "screen/theme.h"
#include "screen/ui_init_method.h"

namespace mw {

kit::Color accountBarBlue() {
    return kLinkBlue;
}

kit::Color accountButtonGreen() {
    return kBorrowGreen;
}

void dressAccountBar(kit::NavigationBar& bar) {
    bar.barTintColor = kLinkBlue;
    kit::TextAttributes title;
    title.foregroundColor = kit::Color::whiteColor();
    title.font = arialBold(18);
    bar.setTitleTextAttributes(title);
}

void dressAccountScreen(kit::ViewController& screen, const std::string& title) {
    screen.setTitle(title);
    screen.view()->backgroundColor = kPageBackground;
    // Call this once the screen is in its navigation controller; before that there is no bar to
    // dress.
    if (auto navigation = screen.navigationController()) dressAccountBar(*navigation->navigationBar());
}

// Add the field after this call: later subviews lie on top, and the white frame would cover one
// added earlier.
std::shared_ptr<kit::Button> addFieldFrame(kit::View& view, const kit::Rect& frame) {
    auto border = UIInitButton(frame, ButtonLook{.background = kit::Color::whiteColor(), .cornerRadius = 4});
    border->layer.borderWidth = 1;
    border->layer.borderColor = kFormBorder;
    view.addSubview(border);
    return border;
}

std::shared_ptr<kit::Button> makeGreenLoginButton(const kit::Rect& frame) {
    auto button = UIInitButton(
        frame,
        ButtonLook{.titleColor = kit::Color::whiteColor(), .background = kBorrowGreen, .cornerRadius = 4},
        "登 录");
    button->titleLabel()->setFont(arialBold(15));
    return button;
}

}  // namespace mw
