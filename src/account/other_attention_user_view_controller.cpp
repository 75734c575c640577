#include "account/other_attention_user_view_controller.h"

#include "kit/ui/bar_button_item.h"
#include "kit/ui/image.h"
#include "kit/ui/navigation_controller.h"
#include "kit/ui/navigation_item.h"
#include "signin/framed_form_look.h"

namespace mw {

OtherAttentionUserViewController::~OtherAttentionUserViewController() = default;

void OtherAttentionUserViewController::viewDidLoad() {
    kit::ViewController::viewDidLoad();
    view()->backgroundColor = kit::Color::whiteColor();
    initNavigationBar();
}

void OtherAttentionUserViewController::initNavigationBar() {
    setTitle("关注用户");
    if (auto navigation = navigationController()) {
        dressAccountBar(*navigation->navigationBar());
        navigation->navigationBar()->translucent = false;
    }
    auto back = kit::make<kit::BarButtonItem>(kit::Image::named("nav_back"), kit::BarButtonItemStyle::Done);
    back->tintColor = kit::Color::whiteColor();
    back->setTargetAction(sharedAs<OtherAttentionUserViewController>(),
                          &OtherAttentionUserViewController::backClick);
    navigationItem()->setLeftBarButtonItem(back);
}

void OtherAttentionUserViewController::backClick() {
    if (auto navigation = navigationController()) navigation->popViewController(true);
}

}  // namespace mw
