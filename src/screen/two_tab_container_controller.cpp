/*
 * Builds a screen with two tab buttons over two child controllers and switches between them.
 * Loading sets up the bar, makes the buttons, then asks the subclass for the children and shows
 * the first. A tap on the other tab goes through btnClick, which starts the fade and repaints the
 * buttons at once, while currentVC changes only when the swap reports back. btnClick checks each
 * tap against that field, so it must name the child on screen.
 */
#include "screen/two_tab_container_controller.h"

#include <tuple>

#include "kit/ui/bar_button_item.h"
#include "kit/ui/image.h"
#include "kit/ui/navigation_controller.h"
#include "kit/ui/navigation_item.h"
#include "screen/child_swap.h"
#include "screen/framed_form_look.h"
#include "screen/theme.h"

namespace mw {

TwoTabContainerController::TwoTabContainerController(Look look) : look_(std::move(look)) {}

TwoTabContainerController::~TwoTabContainerController() = default;

void TwoTabContainerController::viewDidLoad() {
    PlainViewController::viewDidLoad();
    // The tabs and the lists are placed from the top of the screen, right
    // under the bar: under an opaque bar too, which a screen before this one
    // may have left, or they would sit a bar's height lower and the lists
    // would end below the bottom edge.
    extendedLayoutIncludesOpaqueBars = true;
    initData();
    initView();
}

void TwoTabContainerController::initData() {}

void TwoTabContainerController::initNavigationBar() {
    setTitle(look_.title);
    // Without a navigation controller there is no bar to dress; the title and the back item are
    // still set.
    if (auto navigation = navigationController()) dressAccountBar(*navigation->navigationBar());
    auto back = kit::make<kit::BarButtonItem>(kit::Image::named("nav_back"), kit::BarButtonItemStyle::Done);
    back->tintColor = kit::Color::whiteColor();
    // backClick is pure virtual here, so the call through this pointer lands in the subclass's
    // version.
    back->setTargetAction(sharedAs<TwoTabContainerController>(), &TwoTabContainerController::backClick);
    navigationItem()->setLeftBarButtonItem(back);
}

void TwoTabContainerController::initView() {
    initNavigationBar();
    const auto self = sharedAs<TwoTabContainerController>();
    const auto page = view();
    page->backgroundColor = kit::Color::whiteColor();
    const double width = page->bounds().width();

    const auto tab = [&](int tag, const std::string& title, double x) {
        auto button = kit::Button::withType(kit::ButtonType::Custom);
        button->tag = tag;
        // On a page 320 wide each tab is 160 wide, the first at x 0 and the second at x 160, both
        // from y 64 to y 104.
        button->setFrame(kit::Rect(x, kTabTop, width / 2, kTabHeight));
        button->setTitle(title, kit::ControlState::Normal);
        button->titleLabel()->setFont(arialBold(16));
        button->setTitleColor(kit::Color::blackColor(), kit::ControlState::Normal);
        button->setTitleColor(kit::Color::whiteColor(), kit::ControlState::Selected);
        button->setBackgroundImage(kit::Image::named(look_.normalBackground), kit::ControlState::Normal);
        button->addTarget(self, &TwoTabContainerController::btnClick, look_.tapEvent);
        page->addSubview(button);
        return button;
    };
    firstButton_ = tab(kFirstTag, look_.firstTitle, 0);
    secondButton_ = tab(kSecondTag, look_.secondTitle, width / 2);
    firstButton_->setSelected(true);
    showSelection();

    const kit::Rect childFrame(0, kTabTop + kTabHeight, width, page->bounds().height());
    // Neither child may be null: the loop below dereferences both unchecked.
    std::tie(first_, second_) = makeChildren();
    // Framing each child's view builds it, so both load before their tab shows.
    for (const auto& child : {first_, second_}) {
        child->view()->setFrame(childFrame);
        addChildViewController(child);
    }
    // Only the first child's view goes onto the page here; the second's comes in through the swap.
    page->addSubview(first_->view());
    currentVC = first_;
}

// A tag that is neither constant gives null as well.
std::shared_ptr<kit::Button> TwoTabContainerController::tabButton(int tag) const {
    if (tag == kFirstTag) return firstButton_;
    if (tag == kSecondTag) return secondButton_;
    return nullptr;
}

void TwoTabContainerController::btnClick(kit::Control& sender) {
    if ((sender.tag == kFirstTag && currentVC == first_) ||
        (sender.tag == kSecondTag && currentVC == second_))
        return;
    // A sender with another tag resolves to null and leaves before the selection changes.
    const auto next = sender.tag == kFirstTag ? first_ : sender.tag == kSecondTag ? second_ : nullptr;
    if (!next) return;
    replaceController(currentVC, next);
    // The two flags swap: with the first tab selected, firstWas is true, so the first becomes
    // unselected and the second selected.
    const bool firstWas = firstButton_->isSelected();
    firstButton_->setSelected(!firstWas);
    secondButton_->setSelected(firstWas);
    showSelection();
}

void TwoTabContainerController::showSelection() {
    for (const auto& button : {firstButton_, secondButton_}) {
        if (button) button->backgroundColor = button->isSelected() ? kBorrowGreen : kit::Color::clear();
    }
}

void TwoTabContainerController::replaceController(const std::shared_ptr<kit::ViewController>& oldController,
                                                  const std::shared_ptr<kit::ViewController>& newController) {
    // The callback itself adds no strong hold on the container; if the container is gone by then,
    // currentVC is left alone.
    const std::weak_ptr<TwoTabContainerController> weak = sharedAs<TwoTabContainerController>();
    swapChildController(sharedAs<TwoTabContainerController>(), oldController, newController, kSwapDuration,
                        kit::AnimationOptions::TransitionCrossDissolve,
                        [weak](const std::shared_ptr<kit::ViewController>& shown) {
                            if (auto self = weak.lock()) self->currentVC = shown;
                        });
}

}  // namespace mw
