#include "news/information_view_controller.h"

#include "kit/foundation/bundle.h"
#include "kit/ui/image.h"
#include "kit/ui/navigation_bar.h"
#include "kit/ui/navigation_controller.h"
#include "kit/ui/navigation_item.h"
#include "kit/widgets/side_menu_controller.h"
#include "screen/bar_button_item.h"
#include "screen/blue_bar_look.h"

namespace mw {

namespace {

constexpr const char* kAccountImage = "ic_account_normal";

}  // namespace

InformationViewController::~InformationViewController() = default;

void InformationViewController::viewDidLoad() {
    InfromationBaseTabBarViewController::viewDidLoad();
    // The tab places its bar of names 64 pt from the top of the screen, right
    // under the bar: under an opaque bar too, or the names would sit a bar's
    // height lower and the pages would end below the bottom edge.
    extendedLayoutIncludesOpaqueBars = true;
    setTitle(kit::Bundle::main().localizedString(kTitleKey));
    view()->backgroundColor = kit::Color::whiteColor();
    const auto image = kit::Image::named(kAccountImage);
    navigationItem()->setLeftBarButtonItem(BarButtonItem::barItemWithImage(
        image, image, sharedAs<InformationViewController>(), &InformationViewController::leftClick));
}

void InformationViewController::viewWillAppear(bool animated) {
    InfromationBaseTabBarViewController::viewWillAppear(animated);
    barLook_.willAppear(*this);
}

void InformationViewController::leftClick() {
    if (auto container = kit::SideMenuController::containing(*this)) container->presentMenuViewController();
}

}  // namespace mw
