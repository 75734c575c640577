/*
 * Gives a screen its title and colours the navigation bar around it.
 */
#include "messages/mail_bar.h"

#include "kit/ui/navigation_bar.h"
#include "kit/ui/navigation_controller.h"
#include "screen/theme.h"

namespace mw {

void styleMailBar(kit::ViewController& screen, const std::string& title) {
    screen.setTitle(title);
    auto navigation = screen.navigationController();
    // The title is already set by now, so a screen outside a navigation controller still gets it
    // and only the bar's look is left out.
    if (!navigation) return;
    const auto& bar = navigation->navigationBar();
    bar->barTintColor = kLinkBlue;
    kit::TextAttributes attributes;
    attributes.foregroundColor = kit::Color::whiteColor();
    attributes.font = arialBold(18);
    bar->setTitleTextAttributes(attributes);
}

}  // namespace mw
