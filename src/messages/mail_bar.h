#pragma once

#include <memory>
#include <string>

#include "kit/ui/bar_button_item.h"
#include "kit/ui/image.h"
#include "kit/ui/navigation_item.h"
#include "kit/ui/view_controller.h"

namespace mw {

// The letter screens' own bar: blue, a white bold title, white picture items.
// Applied each time such a screen loads its view, so a screen pushed after the
// system box (whose title is red) gets it back.
void styleMailBar(kit::ViewController& screen, const std::string& title);

// A white picture item in the done style acting on `target`.
template <class T>
std::shared_ptr<kit::BarButtonItem> mailBarItem(const std::string& image, const std::shared_ptr<T>& target,
                                                void (T::*action)()) {
    auto item = kit::make<kit::BarButtonItem>(kit::Image::named(image), kit::BarButtonItemStyle::Done);
    item->tintColor = kit::Color::whiteColor();
    item->setTargetAction(target, action);
    return item;
}

// The bar with "nav_back" on the left acting on `back`.
template <class T>
void installMailBar(T& screen, const std::string& title, void (T::*back)()) {
    styleMailBar(screen, title);
    screen.navigationItem()->setLeftBarButtonItem(
        mailBarItem("nav_back", screen.template sharedAs<T>(), back));
}

}  // namespace mw
