#include "account/my_collection_view_controller.h"

#include "common/child_swap.h"
#include "kit/ui/bar_button_item.h"
#include "kit/ui/image.h"
#include "kit/ui/navigation_controller.h"
#include "kit/ui/navigation_item.h"
#include "signin/framed_form_look.h"

namespace mw {

MyCollectionViewController::~MyCollectionViewController() = default;

void MyCollectionViewController::viewDidLoad() {
    kit::ViewController::viewDidLoad();
    initData();
    initView();
}

void MyCollectionViewController::initData() {}

void MyCollectionViewController::initNavigationBar() {
    setTitle(kTitle);
    if (auto navigation = navigationController()) dressAccountBar(*navigation->navigationBar());
    auto back = kit::make<kit::BarButtonItem>(kit::Image::named("nav_back"), kit::BarButtonItemStyle::Done);
    back->tintColor = kit::Color::whiteColor();
    back->setTargetAction(sharedAs<MyCollectionViewController>(), &MyCollectionViewController::backClick);
    navigationItem()->setLeftBarButtonItem(back);
}

void MyCollectionViewController::initView() {
    initNavigationBar();
    const auto self = sharedAs<MyCollectionViewController>();
    const auto page = view();
    page->backgroundColor = kit::Color::whiteColor();
    const double width = page->bounds().width();

    const auto tab = [&](int tag, const char* title, double x) {
        auto button = kit::Button::withType(kit::ButtonType::Custom);
        button->tag = tag;
        button->setFrame(kit::Rect(x, kTabTop, width * 0.5, kTabHeight));
        button->setTitle(std::string(title), kit::ControlState::Normal);
        button->titleLabel()->font = kit::Font::named("Arial-BoldMT", 16);
        button->setTitleColor(kit::Color::blackColor(), kit::ControlState::Normal);
        button->setTitleColor(kit::Color::whiteColor(), kit::ControlState::Selected);
        button->setBackgroundImage(kit::Image::named(" "), kit::ControlState::Normal);
        button->setBackgroundImage(kit::Image::named(kSelectedBackground), kit::ControlState::Selected);
        button->addTarget(self, &MyCollectionViewController::btnClick, kit::ControlEvent::TouchDown);
        page->addSubview(button);
        return button;
    };
    borrowsButton = tab(kBorrowsTag, kBorrowsTitle, 0);
    obligationsButton = tab(kObligationsTag, kObligationsTitle, width * 0.5);
    borrowsButton->setSelected(true);

    const kit::Rect childFrame(0, kTabTop + kTabHeight, width, page->bounds().height());
    collectionBorrowsView = kit::make<MyCollectionBorrowsViewController>();
    collectionObligationsView = kit::make<MyCollectionObligationsViewController>();
    // Framing each child's view builds it, so the transfers load before their tab shows.
    collectionBorrowsView->view()->setFrame(childFrame);
    collectionObligationsView->view()->setFrame(childFrame);
    addChildViewController(collectionBorrowsView);
    addChildViewController(collectionObligationsView);
    page->addSubview(collectionBorrowsView->view());
    currentVC = collectionBorrowsView;
}

void MyCollectionViewController::btnClick(kit::Control& sender) {
    const bool bidsShown = currentVC == collectionBorrowsView;
    const bool transfersShown = currentVC == collectionObligationsView;
    if ((sender.tag == kBorrowsTag && bidsShown) || (sender.tag == kObligationsTag && transfersShown)) return;
    std::shared_ptr<kit::ViewController> next;
    if (sender.tag == kBorrowsTag) next = collectionBorrowsView;
    if (sender.tag == kObligationsTag) next = collectionObligationsView;
    if (!next) return;
    replaceController(currentVC, next);
    borrowsButton->setSelected(!borrowsButton->isSelected());
    obligationsButton->setSelected(!obligationsButton->isSelected());
}

void MyCollectionViewController::replaceController(
    const std::shared_ptr<kit::ViewController>& oldController,
    const std::shared_ptr<kit::ViewController>& newController) {
    const std::weak_ptr<MyCollectionViewController> weak = sharedAs<MyCollectionViewController>();
    swapChildController(sharedAs<MyCollectionViewController>(), oldController, newController, kSwapDuration,
                        [weak](const std::shared_ptr<kit::ViewController>& shown) {
                            if (auto self = weak.lock()) self->currentVC = shown;
                        });
}

void MyCollectionViewController::backClick() {
    if (collectionBorrowsView && collectionBorrowsView->tableView)
        collectionBorrowsView->tableView->setEditing(false);
    if (collectionObligationsView && collectionObligationsView->tableView)
        collectionObligationsView->tableView->setEditing(false);
    dismissViewController(true);
}

}  // namespace mw
