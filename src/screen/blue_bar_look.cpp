/*
 * Paints the bar of the page's navigation container blue with a bold white title in the size given
 * at construction; a page outside a container is left alone.
 */
#include "screen/blue_bar_look.h"

#include "kit/ui/font.h"
#include "kit/ui/navigation_bar.h"
#include "kit/ui/navigation_controller.h"
#include "screen/theme.h"

namespace mw {

void BlueBarLook::willAppear(kit::ViewController& page) const {
    auto navigation = page.navigationController();
    if (!navigation) return;
    const auto& bar = navigation->navigationBar();
    bar->barTintColor = kLinkBlue;
    kit::TextAttributes title;
    title.foregroundColor = kit::Color::whiteColor();
    title.font = arialBold(titleSize_);
    bar->setTitleTextAttributes(title);
}

}  // namespace mw
