/*
 * Keeps a switch and the paged view under it on the same page. btnClick lights the touched button
 * and moves the pages, while scrollViewDidScroll hears from the pages and lights the matching
 * button. Buttons count from 1 and pages from 0, so each direction shifts by one. initView builds
 * both from btnTitleArr, which keeps their order the same.
 */
#include "account/bill_manage_view_controller.h"

#include "kit/ui/application.h"
#include "kit/ui/button.h"
#include "kit/ui/navigation_bar.h"
#include "kit/ui/navigation_controller.h"
#include "screen/child_swap.h"
#include "screen/main_screen.h"
#include "screen/menu_content.h"
#include "screen/re_login.h"
#include "screen/segmented_switch.h"
#include "screen/theme.h"
#include "screen/ui_init_method.h"
#include "user/current_user.h"

namespace mw {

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
    const kit::Size screen = mainScreenSize();
    const double width = screen.width;
    const double applicationHeight = screen.height - kit::Application::statusBarHeight;

    setTitle("我的投资");
    if (auto navigation = navigationController()) {
        kit::TextAttributes title;
        title.foregroundColor = kBrandRed;
        title.font = kit::Font::systemFont(20);
        navigation->navigationBar()->setTitleTextAttributes(title);
    }
    view()->backgroundColor = kPageBackground;

    auto header = UIInitView(view(), kit::Color::whiteColor(), kit::Rect(0, 0, width, kHeaderHeight));
    // The inset comes off both sides: at a width of 320 the switch gets 320 - 2 * 38 = 244 points.
    const double switchWidth = width - 2 * kSwitchInset;
    auto switchView = UIInitView(header, kit::Color::clear(),
                                 kit::Rect(kSwitchInset, kSwitchTop, switchWidth, kSwitchHeight));
    for (const auto& button : fillSegmentedSwitch(switchView, btnTitleArr))
        button->addTarget(self, &BillManageViewController::btnClick, kit::ControlEvent::TouchDown);

    // The pages take the height left under the header: on a 568-point screen with a 20-point
    // status bar, 568 - 20 - 44 - 64 = 440 points.
    investScrollV = kit::make<InvestScrollView>(
        kit::Rect(0, kHeaderHeight, width, applicationHeight - 44 - kHeaderHeight), btnTitleArr, 0);
    investScrollV->delegate = std::static_pointer_cast<InvestScrollViewDelegate>(self);
    investScrollV->setContentOfTables(btnTitleArr);
    view()->addSubview(investScrollV);
}

void BillManageViewController::lightSwitch(std::int64_t selected) {
    lightSegmentedSwitch(*view(), btnTitleArr.size(), selected);
}

void BillManageViewController::btnClick(kit::Control& sender) {
    const std::int64_t selected = sender.tag;
    lightSwitch(selected);
    // The button tagged 2 shows page 1, the second title.
    investScrollV->moveScrollowViewAthIndex(selected - 1);
}

void BillManageViewController::scrollViewDidScroll(InvestScrollView&, std::int64_t page) {
    // Page 2 lights the button tagged 3. Only the switch changes here; the pages have already
    // moved.
    lightSwitch(page + 1);
}

void BillManageViewController::backToSuperView() {
    backClick();
}

void BillManageViewController::backClick() {
    MenuContent::backToTabs(*this);
}

void BillManageViewController::replaceController(const std::shared_ptr<kit::ViewController>& oldController,
                                                 const std::shared_ptr<kit::ViewController>& newController) {
    // The completion holds the screen weakly, so a swap still running doesn't keep it alive; if
    // the screen has gone by then, currentVC is simply not set.
    const std::weak_ptr<BillManageViewController> weak = sharedAs<BillManageViewController>();
    swapChildController(sharedAs<BillManageViewController>(), oldController, newController, kSwapDuration,
                        kit::AnimationOptions::None,
                        [weak](const std::shared_ptr<kit::ViewController>& shown) {
                            if (auto self = weak.lock()) self->currentVC = shown;
                        });
}

}  // namespace mw
