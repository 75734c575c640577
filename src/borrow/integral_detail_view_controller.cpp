#include "borrow/integral_detail_view_controller.h"

#include "kit/ui/bar_button_item.h"
#include "kit/ui/image.h"
#include "kit/ui/navigation_controller.h"
#include "kit/ui/navigation_item.h"
#include "signin/framed_form_look.h"

namespace mw {

IntegralDetailViewController::~IntegralDetailViewController() = default;

void IntegralDetailViewController::viewDidLoad() {
    kit::ViewController::viewDidLoad();
    initView();
}

void IntegralDetailViewController::initView() {
    initNavigationBar();
    view()->backgroundColor = kit::Color::whiteColor();
}

void IntegralDetailViewController::initNavigationBar() {
    setTitle("积分明细");
    if (auto navigation = navigationController()) dressAccountBar(*navigation->navigationBar());
    auto back = kit::make<kit::BarButtonItem>(kit::Image::named("nav_back"), kit::BarButtonItemStyle::Done);
    back->tintColor = kit::Color::whiteColor();
    back->setTargetAction(sharedAs<IntegralDetailViewController>(), &IntegralDetailViewController::backClick);
    navigationItem()->setLeftBarButtonItem(back);
}

void IntegralDetailViewController::backClick() {
    if (auto navigation = navigationController()) navigation->popViewController(true);
}

}  // namespace mw
