#include "transfer/debt_management_view_controller.h"

#include "app/menu_content.h"
#include "common/child_swap.h"
#include "kit/ui/bar_button_item.h"
#include "kit/ui/button.h"
#include "kit/ui/image.h"
#include "kit/ui/navigation_controller.h"
#include "kit/ui/navigation_item.h"
#include "kit/widgets/side_menu_controller.h"
#include "signin/framed_form_look.h"

namespace mw {

DebtManagementViewController::~DebtManagementViewController() = default;

void DebtManagementViewController::viewDidLoad() {
    kit::ViewController::viewDidLoad();
    initData();
    initView();
}

void DebtManagementViewController::initData() {}

void DebtManagementViewController::initNavigationBar() {
    setTitle(kTitle);
    if (auto navigation = navigationController()) dressAccountBar(*navigation->navigationBar());
    auto back = kit::make<kit::BarButtonItem>(kit::Image::named("nav_back"), kit::BarButtonItemStyle::Done);
    back->tintColor = kit::Color::whiteColor();
    back->setTargetAction(sharedAs<DebtManagementViewController>(), &DebtManagementViewController::backClick);
    navigationItem()->setLeftBarButtonItem(back);
}

void DebtManagementViewController::initView() {
    initNavigationBar();
    const auto self = sharedAs<DebtManagementViewController>();
    const auto page = view();
    page->backgroundColor = kit::Color::whiteColor();
    const double width = page->bounds().width();

    const auto tab = [&](int tag, const char* title, double x) {
        auto button = kit::Button::withType(kit::ButtonType::Custom);
        button->tag = tag;
        button->setFrame(kit::Rect(x, kTabTop, width / 2, kTabHeight));
        button->setTitle(std::string(title), kit::ControlState::Normal);
        button->titleLabel()->font = kit::Font::named("Arial-BoldMT", 16);
        button->setTitleColor(kit::Color::blackColor(), kit::ControlState::Normal);
        button->setTitleColor(kit::Color::rgb(58, 164, 249), kit::ControlState::Selected);
        button->setBackgroundImage(kit::Image::named(""), kit::ControlState::Normal);
        button->setBackgroundImage(kit::Image::named(kSelectedBackground), kit::ControlState::Selected);
        button->addTarget(self, &DebtManagementViewController::btnClick, kit::ControlEvent::TouchUpInside);
        page->addSubview(button);
        return button;
    };
    tab(kTransfersTag, kTransfersTitle, 0)->setSelected(true);
    tab(kAssignmentsTag, kAssignmentsTitle, width / 2);

    const kit::Rect childFrame(0, kTabTop + kTabHeight, width, page->bounds().height());
    // Framing each list's view builds it, so both load before their tab shows.
    transferDebtView = kit::make<TransferDebtViewController>();
    transferDebtView->view()->setFrame(childFrame);
    addChildViewController(transferDebtView);
    assigneeDebtView = kit::make<AssigneeDebtViewController>();
    assigneeDebtView->view()->setFrame(childFrame);
    addChildViewController(assigneeDebtView);
    page->addSubview(transferDebtView->view());
    currentVC = transferDebtView;
}

std::shared_ptr<kit::Button> DebtManagementViewController::tabButton(int tag) const {
    const auto& page = viewIfLoaded();
    if (!page) return nullptr;
    for (const auto& child : page->subviews()) {
        if (auto button = std::dynamic_pointer_cast<kit::Button>(child); button && button->tag == tag)
            return button;
    }
    return nullptr;
}

void DebtManagementViewController::btnClick(kit::Control& sender) {
    if ((sender.tag == kTransfersTag && currentVC == transferDebtView) ||
        (sender.tag == kAssignmentsTag && currentVC == assigneeDebtView))
        return;
    std::shared_ptr<kit::ViewController> next;
    if (sender.tag == kTransfersTag) next = transferDebtView;
    if (sender.tag == kAssignmentsTag) next = assigneeDebtView;
    if (!next) return;
    replaceController(currentVC, next);
    auto transfers = tabButton(kTransfersTag);
    auto assignments = tabButton(kAssignmentsTag);
    const bool transfersWere = transfers->isSelected();
    transfers->setSelected(!transfersWere);
    assignments->setSelected(transfersWere);
}

void DebtManagementViewController::replaceController(
    const std::shared_ptr<kit::ViewController>& oldController,
    const std::shared_ptr<kit::ViewController>& newController) {
    const std::weak_ptr<DebtManagementViewController> weak = sharedAs<DebtManagementViewController>();
    swapChildController(sharedAs<DebtManagementViewController>(), oldController, newController, kSwapDuration,
                        [weak](const std::shared_ptr<kit::ViewController>& shown) {
                            if (auto self = weak.lock()) self->currentVC = shown;
                        });
}

void DebtManagementViewController::backClick() {
    if (kit::SideMenuController::containing(*this)) {
        MenuContent::backToTabs(*this);
        return;
    }
    dismissViewController(true);
}

}  // namespace mw
