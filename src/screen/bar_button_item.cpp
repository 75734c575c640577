/*
 * Builds a picture button as the item's custom view and keeps the stored pictures and action in
 * step with it. Initialisation creates the button first and then goes through the setters, which
 * store their value and touch the button only if it exists. A tap goes through a weak reference to
 * the item, then its weak target, and runs the action stored at that moment.
 */
#include "screen/bar_button_item.h"

namespace mw {

BarButtonItem::~BarButtonItem() = default;

void BarButtonItem::initWithImage(std::shared_ptr<const kit::Image> image,
                                  std::shared_ptr<const kit::Image> selectedImage,
                                  std::weak_ptr<kit::Object> target, CustomAction action) {
    customButton = kit::Button::withType(kit::ButtonType::Custom);
    customButton->setFrame(kit::Rect(0, 0, 30, 30));
    customView = customButton;
    customTarget = std::move(target);
    setNormalImage(std::move(image));
    setSelectedImage(std::move(selectedImage));
    setCustomAction(std::move(action));
}

void BarButtonItem::setNormalImage(std::shared_ptr<const kit::Image> image) {
    normalImage_ = std::move(image);
    if (customButton) customButton->setImage(normalImage_, kit::ControlState::Normal);
}

void BarButtonItem::setSelectedImage(std::shared_ptr<const kit::Image> image) {
    selectedImage_ = std::move(image);
    if (customButton) customButton->setImage(selectedImage_, kit::ControlState::Highlighted);
}

void BarButtonItem::setCustomAction(CustomAction action) {
    customAction_ = std::move(action);
    if (!customButton) return;
    // Without this each swap would leave the earlier handler in place, and one tap would run the
    // current action several times.
    customButton->removeAllTargets(kit::ControlEvent::AllEvents);
    // The button must not keep its item alive: the item owns the button.
    std::weak_ptr<BarButtonItem> weak = std::static_pointer_cast<BarButtonItem>(weak_from_this().lock());
    customButton->addAction(
        [weak](kit::Control&) {
            auto item = weak.lock();
            if (!item || !item->customAction_) return;
            if (auto target = item->customTarget.lock()) item->customAction_(*target);
        },
        kit::ControlEvent::TouchUpInside);
}

}  // namespace mw
