#include "borrow/credit_rules_view_controller.h"

#include "kit/ui/bar_button_item.h"
#include "kit/ui/image.h"
#include "kit/ui/navigation_controller.h"
#include "kit/ui/navigation_item.h"
#include "signin/framed_form_look.h"

namespace mw {

CreditRulesViewController::~CreditRulesViewController() = default;

void CreditRulesViewController::viewDidLoad() {
    kit::ViewController::viewDidLoad();
    initView();
}

void CreditRulesViewController::initView() {
    setTitle("信用等级规则");
    if (auto navigation = navigationController()) dressAccountBar(*navigation->navigationBar());
    view()->backgroundColor = kit::Color::whiteColor();
    auto back = kit::make<kit::BarButtonItem>(kit::Image::named("nav_back"), kit::BarButtonItemStyle::Done);
    back->tintColor = kit::Color::whiteColor();
    back->setTargetAction(sharedAs<CreditRulesViewController>(), &CreditRulesViewController::backClick);
    navigationItem()->setLeftBarButtonItem(back);
}

void CreditRulesViewController::backClick() {
    if (auto navigation = navigationController()) navigation->popViewController(true);
}

}  // namespace mw
