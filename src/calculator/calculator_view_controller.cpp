#include "calculator/calculator_view_controller.h"

#include "app/bar_button_item.h"
#include "kit/foundation/bundle.h"
#include "kit/ui/image.h"
#include "kit/ui/navigation_item.h"

namespace mw {

CalculatorViewController::~CalculatorViewController() = default;

void CalculatorViewController::viewDidLoad() {
    kit::ViewController::viewDidLoad();
    setTitle(kit::Bundle::main().localizedString("财富工具箱"));
    const auto back = kit::Image::named("nav_back");
    navigationItem()->setLeftBarButtonItem(BarButtonItem::barItemWithImage(
        back, back, sharedAs<CalculatorViewController>(), &CalculatorViewController::leftClick));
}

void CalculatorViewController::leftClick() {
    dismissViewController(true);
}

}  // namespace mw
