/*
 * Lays out a header with a two-button switch and three column captions above a pair of
 * sideways-moving pages, and keeps switch and pages in step. A tap goes from btnClick to the
 * pages, a swipe comes back through scrollViewDidScroll, and both light the switch through
 * lightSwitch. Buttons are numbered from 1 by their tags while pages are numbered from 0, so each
 * direction converts by one.
 */
#include "account/trade_record_view_controller.h"

#include "kit/ui/application.h"
#include "kit/ui/bar_button_item.h"
#include "kit/ui/image.h"
#include "kit/ui/navigation_bar.h"
#include "kit/ui/navigation_controller.h"
#include "kit/ui/navigation_item.h"
#include "screen/child_swap.h"
#include "screen/framed_form_look.h"
#include "screen/main_screen.h"
#include "screen/menu_content.h"
#include "screen/segmented_switch.h"
#include "screen/theme.h"
#include "screen/ui_init_method.h"

namespace mw {

namespace {}  // namespace

TradeRecordViewController::~TradeRecordViewController() = default;

void TradeRecordViewController::viewDidLoad() {
    BaseVC::viewDidLoad();
    // The titles must exist before initView, which makes the switch buttons and the pages from
    // them.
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
    const kit::Size screen = mainScreenSize();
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
    for (const auto& button : fillSegmentedSwitch(switchView, btnTitleArr))
        button->addTarget(self, &TradeRecordViewController::btnClick, kit::ControlEvent::TouchUpInside);

    // The three captions share the width less 20 points at either side. At a width of 340 a column
    // is 100 and the captions take 130, 90 and 80, which is 300 again; a change to one offset
    // needs a matching change in another.
    const double column = (width - 40) / 3;
    // The switch ends at 18 + 29 = 47, so the captions run from 57 to 77 and fit the 84-point
    // header.
    const double captionTop = switchView->frame().maxY() + 10;
    const auto caption = [&](const char* text, const kit::Rect& frame) {
        return UIInitLabel(frame,
                           LabelLook{.font = kit::Font::systemFont(12),
                                     .textColor = kCaptionGrey,
                                     .alignment = kit::TextAlignment::Center},
                           std::string(text), header.get());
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
    lightSegmentedSwitch(*view(), btnTitleArr.size(), selected);
}

void TradeRecordViewController::btnClick(kit::Control& sender) {
    const std::int64_t selected = sender.tag;
    lightSwitch(selected);
    // Tag 2, the expense button, moves to page 1.
    capitalScrollV->moveScrollowViewAthIndex(selected - 1);
}

void TradeRecordViewController::scrollViewDidScroll(CapitalScrollView&, std::int64_t page) {
    // The reverse of btnClick: page 0 lights tag 1. The pages are not moved from here, as they
    // have already arrived.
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
    // The callback runs once the swap has ended and holds the screen weakly, so it neither keeps
    // the screen alive nor touches it after its end. currentVC keeps its old value until then.
    const std::weak_ptr<TradeRecordViewController> weak = sharedAs<TradeRecordViewController>();
    swapChildController(sharedAs<TradeRecordViewController>(), oldController, newController, kSwapDuration,
                        kit::AnimationOptions::TransitionCrossDissolve,
                        [weak](const std::shared_ptr<kit::ViewController>& shown) {
                            if (auto self = weak.lock()) self->currentVC = shown;
                        });
}

}  // namespace mw
