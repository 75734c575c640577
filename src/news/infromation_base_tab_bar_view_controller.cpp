/*
 * Swaps the views of a set of child screens. setViewControllers adopts the children and puts the
 * first view up directly, while later switches go through transition. The callback given to
 * transition records the new selection, so selectedViewController and selectedIndex still describe
 * the old child until it runs.
 */
#include "news/infromation_base_tab_bar_view_controller.h"

namespace mw {

InfromationBaseTabBarViewController::~InfromationBaseTabBarViewController() = default;

void InfromationBaseTabBarViewController::setViewControllers(
    const std::vector<std::shared_ptr<kit::ViewController>>& controllers) {
    subViewControllers.clear();
    for (const auto& controller : controllers) {
        addChildViewController(controller);
        subViewControllers.push_back(controller);
    }
    // front() is undefined on an empty vector, so an empty list stops here.
    if (subViewControllers.empty()) return;
    const auto& first = subViewControllers.front();
    view()->addSubview(first->view());
    selectedViewController = first;
    selectedIndex = 0;
}

void InfromationBaseTabBarViewController::selecteViewControllerWithIndex(std::size_t index) {
    if (index >= subViewControllers.size()) return;
    const auto chosen = subViewControllers[index];
    const auto showing = selectedViewController.lock();
    // Nothing to swap with: the chosen child already shows (or none does).
    if (!showing || showing == chosen) {
        selectedIndex = index;
        return;
    }
    // Held weakly so that a pending transition does not keep this controller alive.
    std::weak_ptr<InfromationBaseTabBarViewController> weak = sharedAs<InfromationBaseTabBarViewController>();
    std::weak_ptr<kit::ViewController> weakChosen = chosen;
    transition(showing, chosen, 0, kit::AnimationOptions::None, nullptr, [weak, weakChosen, index](bool) {
        auto self = weak.lock();
        if (!self) return;
        self->selectedViewController = weakChosen;
        self->selectedIndex = index;
    });
}

}  // namespace mw
