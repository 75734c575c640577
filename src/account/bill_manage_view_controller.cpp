#include "account/bill_manage_view_controller.h"

#include "app/app_delegate.h"
#include "app/menu_content.h"
#include "common/brand_colors.h"
#include "common/ui_init_method.h"
#include "kit/ui/application.h"
#include "kit/ui/button.h"
#include "kit/ui/navigation_bar.h"
#include "kit/ui/navigation_controller.h"
#include "user/re_login.h"

namespace mw {

namespace {

void paintSwitchButton(kit::Button& button, bool selected) {
    button.setTitleColor(selected ? kit::Color::whiteColor() : kBrandRed, kit::ControlState::Normal);
    button.backgroundColor = selected ? kBrandRed : kit::Color::whiteColor();
}

}  // namespace

BillManageViewController::~BillManageViewController() = default;

void BillManageViewController::viewDidLoad() {
    BaseVC::viewDidLoad();
    initView();
    if (auto navigation = navigationController())
        navigation->navigationBar()->barStyle = kit::BarStyle::Default;
    // The pages have sent nothing: no request may name a user that is not there.
    if (!currentUser()) ReLogin::outTheTimeRelogin(sharedAs<BillManageViewController>());
}

void BillManageViewController::initView() {
    const auto self = sharedAs<BillManageViewController>();
    const kit::Size screen = kit::Application::shared().mainScreenSize();
    const double width = screen.width;
    const double applicationHeight = screen.height - kit::Application::statusBarHeight;

    setTitle("我的投资");
    if (auto navigation = navigationController()) {
        kit::TextAttributes title;
        title.foregroundColor = kBrandRed;
        title.font = kit::Font::systemFont(20);
        navigation->navigationBar()->setTitleTextAttributes(title);
    }
    view()->backgroundColor = kit::Color::rgb(245, 245, 245);

    auto header = UIInitView(view(), kit::Color::whiteColor(), kit::Rect(0, 0, width, kHeaderHeight));
    const double switchWidth = width - 2 * kSwitchInset;
    auto switchView = UIInitView(header, kit::Color::clear(),
                                 kit::Rect(kSwitchInset, kSwitchTop, switchWidth, kSwitchHeight));
    switchView->layer.cornerRadius = 5;
    switchView->layer.masksToBounds = true;
    switchView->layer.borderWidth = 1;
    switchView->layer.borderColor = kBrandRed;
    const double buttonWidth = switchWidth / static_cast<double>(btnTitleArr.size());
    for (std::size_t i = 0; i < btnTitleArr.size(); ++i) {
        auto button = kit::Button::withType(kit::ButtonType::Custom);
        button->setFrame(
            kit::Rect(static_cast<double>(i) * (buttonWidth + 1), 0, buttonWidth, kSwitchHeight));
        button->setTitle(btnTitleArr[i], kit::ControlState::Normal);
        button->titleLabel()->font = kit::Font::systemFont(14);
        button->tag = static_cast<int>(i) + 1;
        paintSwitchButton(*button, i == 0);
        button->addTarget(self, &BillManageViewController::btnClick, kit::ControlEvent::TouchDown);
        switchView->addSubview(button);
        if (i + 1 < btnTitleArr.size())
            UIInitView(switchView, kBrandRed, kit::Rect(button->frame().maxX(), 0, 1, kSwitchHeight));
    }

    investScrollV = kit::make<InvestScrollView>(
        kit::Rect(0, kHeaderHeight, width, applicationHeight - 44 - kHeaderHeight), btnTitleArr, 0);
    investScrollV->delegate = std::static_pointer_cast<InvestScrollViewDelegate>(self);
    investScrollV->setContentOfTables(btnTitleArr);
    view()->addSubview(investScrollV);
}

void BillManageViewController::lightSwitch(std::int64_t selected) {
    for (std::size_t tag = 1; tag <= btnTitleArr.size(); ++tag) {
        auto button = std::dynamic_pointer_cast<kit::Button>(view()->viewWithTag(static_cast<int>(tag)));
        if (button) paintSwitchButton(*button, static_cast<std::int64_t>(tag) == selected);
    }
}

void BillManageViewController::btnClick(kit::Control& sender) {
    const std::int64_t selected = sender.tag;
    lightSwitch(selected);
    investScrollV->moveScrollowViewAthIndex(selected - 1);
}

void BillManageViewController::scrollViewDidScroll(InvestScrollView&, std::int64_t page) {
    lightSwitch(page + 1);
}

void BillManageViewController::backToSuperView() {
    backClick();
}

void BillManageViewController::backClick() {
    MenuContent::backToTabs(*this);
}

}  // namespace mw
