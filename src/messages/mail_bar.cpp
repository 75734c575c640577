#include "messages/mail_bar.h"

#include "kit/ui/navigation_bar.h"
#include "kit/ui/navigation_controller.h"

namespace mw {

void styleMailBar(kit::ViewController& screen, const std::string& title) {
    screen.setTitle(title);
    auto navigation = screen.navigationController();
    if (!navigation) return;
    const auto& bar = navigation->navigationBar();
    bar->barTintColor = kit::Color::rgb(58, 164, 249);
    kit::TextAttributes attributes;
    attributes.foregroundColor = kit::Color::whiteColor();
    attributes.font = kit::Font::named("Arial-BoldMT", 18);
    bar->setTitleTextAttributes(attributes);
}

}  // namespace mw
