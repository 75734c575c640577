#include "account/trade_record_view_controller.h"

#include "app/menu_content.h"
#include "common/brand_colors.h"
#include "common/ui_init_method.h"
#include "kit/ui/animation.h"
#include "kit/ui/application.h"
#include "kit/ui/bar_button_item.h"
#include "kit/ui/image.h"
#include "kit/ui/navigation_bar.h"
#include "kit/ui/navigation_controller.h"
#include "kit/ui/navigation_item.h"
#include "signin/framed_form_look.h"

namespace mw {

namespace {

const kit::Color kCaptionGrey = kit::Color::rgb(127, 127, 127);

void paintSwitchButton(kit::Button& button, bool selected) {
    button.setTitleColor(selected ? kit::Color::whiteColor() : kBrandRed, kit::ControlState::Normal);
    button.backgroundColor = selected ? kBrandRed : kit::Color::whiteColor();
}

}  // namespace

TradeRecordViewController::~TradeRecordViewController() = default;

void TradeRecordViewController::viewDidLoad() {
    BaseVC::viewDidLoad();
    initData();
    initView();
    if (auto navigation = navigationController())
        navigation->navigationBar()->barStyle = kit::BarStyle::Default;
}

void TradeRecordViewController::initData() {
    btnTitleArr = {"收入", "支出"};
}

void TradeRecordViewController::initView() {
    const auto self = sharedAs<TradeRecordViewController>();
    const kit::Size screen = kit::Application::shared().mainScreenSize();
    const double width = screen.width;
    const double applicationHeight = screen.height - kit::Application::statusBarHeight;

    setTitle("资金明细");
    if (auto navigation = navigationController()) {
        kit::TextAttributes title;
        title.foregroundColor = kBrandRed;
        title.font = kit::Font::systemFont(20);
        navigation->navigationBar()->setTitleTextAttributes(title);
    }

    auto header = UIInitView(view(), kit::Color::whiteColor(), kit::Rect(0, 0, width, kHeaderHeight));
    auto switchView = UIInitView(header, kit::Color::clear(),
                                 kit::Rect((width - kSwitchWidth) / 2, 18, kSwitchWidth, kSwitchHeight));
    const auto count = static_cast<double>(btnTitleArr.size());
    const double buttonWidth = kSwitchWidth / count;
    for (std::size_t i = 0; i < btnTitleArr.size(); ++i) {
        auto button = kit::Button::withType(kit::ButtonType::Custom);
        button->setFrame(
            kit::Rect(static_cast<double>(i) * (buttonWidth + 1), 0, buttonWidth, kSwitchHeight));
        button->setTitle(btnTitleArr[i], kit::ControlState::Normal);
        button->titleLabel()->font = kit::Font::systemFont(14);
        button->tag = static_cast<int>(i) + 1;
        paintSwitchButton(*button, i == 0);
        button->addTarget(self, &TradeRecordViewController::btnClick, kit::ControlEvent::TouchUpInside);
        switchView->addSubview(button);
        if (i + 1 < btnTitleArr.size()) {
            UIInitView(switchView, kBrandRed, kit::Rect(button->frame().maxX(), 0, 1, kSwitchHeight));
        }
    }
    switchView->layer.cornerRadius = 5;
    switchView->layer.masksToBounds = true;
    switchView->layer.borderWidth = 1;
    switchView->layer.borderColor = kBrandRed;

    const double column = (width - 40) / 3;
    const double captionTop = switchView->frame().maxY() + 10;
    const auto caption = [&](const char* text, const kit::Rect& frame) {
        return UIInitLabel(header, kit::TextAlignment::Center, std::string(text), kit::Font::systemFont(12),
                           kCaptionGrey, false, frame);
    };
    auto time = caption("时间", kit::Rect(20, captionTop, column + 30, 20));
    auto note = caption("说明", kit::Rect(time->frame().maxX(), captionTop, column - 10, 20));
    caption("金额", kit::Rect(note->frame().maxX(), captionTop, column - 20, 20));

    capitalScrollV = kit::make<CapitalScrollView>(
        kit::Rect(0, kHeaderHeight, width, applicationHeight - 44 - kHeaderHeight), btnTitleArr, 0);
    capitalScrollV->delegate = std::static_pointer_cast<CapitalScrollViewDelegate>(self);
    capitalScrollV->setContentOfTables(btnTitleArr);
    view()->addSubview(capitalScrollV);
}

void TradeRecordViewController::lightSwitch(std::int64_t selected) {
    for (std::size_t tag = 1; tag <= btnTitleArr.size(); ++tag) {
        auto button = std::dynamic_pointer_cast<kit::Button>(view()->viewWithTag(static_cast<int>(tag)));
        if (button) paintSwitchButton(*button, static_cast<std::int64_t>(tag) == selected);
    }
}

void TradeRecordViewController::btnClick(kit::Control& sender) {
    const std::int64_t selected = sender.tag;
    lightSwitch(selected);
    capitalScrollV->moveScrollowViewAthIndex(selected - 1);
}

void TradeRecordViewController::scrollViewDidScroll(CapitalScrollView&, std::int64_t page) {
    lightSwitch(page + 1);
}

void TradeRecordViewController::initNavigationBar() {
    setTitle("资金流水");
    if (auto navigation = navigationController()) dressAccountBar(*navigation->navigationBar());
    auto back = kit::make<kit::BarButtonItem>(kit::Image::named("nav_back"), kit::BarButtonItemStyle::Done);
    back->tintColor = kit::Color::whiteColor();
    back->setTargetAction(sharedAs<TradeRecordViewController>(), &TradeRecordViewController::backClick);
    navigationItem()->setLeftBarButtonItem(back);
}

void TradeRecordViewController::backClick() {
    MenuContent::backToTabs(*this);
}

void TradeRecordViewController::replaceController(const std::shared_ptr<kit::ViewController>& oldController,
                                                  const std::shared_ptr<kit::ViewController>& newController) {
    addChildViewController(newController);
    const std::weak_ptr<TradeRecordViewController> weak = sharedAs<TradeRecordViewController>();
    transition(oldController, newController, kSwapDuration, kit::AnimationOptions::TransitionCrossDissolve,
               nullptr, [weak, oldController, newController](bool finished) {
                   auto self = weak.lock();
                   if (!self) return;
                   if (finished) {
                       newController->didMoveToParentViewController(self.get());
                       if (oldController) {
                           oldController->willMoveToParentViewController(nullptr);
                           oldController->removeFromParentViewController();
                       }
                       self->currentVC = newController;
                   } else {
                       self->currentVC = oldController;
                   }
               });
}

}  // namespace mw
