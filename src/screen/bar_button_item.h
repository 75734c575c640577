#pragma once

#include <functional>
#include <memory>

#include "kit/ui/bar_button_item.h"
#include "kit/ui/button.h"
#include "kit/ui/image.h"

namespace mw {

// A bar item showing a 30 × 30 picture button: the normal picture, and the
// selected one while the button is held down. The target is held weakly, as
// every target is: a screen that puts an item targeting itself into its own
// navigation item must still be freed. The action can be swapped later
// (setCustomAction).
class BarButtonItem : public kit::BarButtonItem {
  public:
    // An action run on the item's target.
    using CustomAction = std::function<void(kit::Object& target)>;

    ~BarButtonItem() override;

    template <class T>
    static std::shared_ptr<BarButtonItem> barItemWithImage(std::shared_ptr<const kit::Image> image,
                                                           std::shared_ptr<const kit::Image> selectedImage,
                                                           const std::shared_ptr<T>& target,
                                                           void (T::*action)()) {
        auto item = kit::make<BarButtonItem>();
        item->initWithImage(std::move(image), std::move(selectedImage), target, actionOf(action));
        return item;
    }

    // Wraps a member function of T as an action on the target.
    template <class T>
    static CustomAction actionOf(void (T::*action)()) {
        return [action](kit::Object& target) {
            if (auto* typed = dynamic_cast<T*>(&target)) (typed->*action)();
        };
    }

    void initWithImage(std::shared_ptr<const kit::Image> image,
                       std::shared_ptr<const kit::Image> selectedImage, std::weak_ptr<kit::Object> target,
                       CustomAction action);

    const std::shared_ptr<const kit::Image>& normalImage() const { return normalImage_; }
    void setNormalImage(std::shared_ptr<const kit::Image> image);
    const std::shared_ptr<const kit::Image>& selectedImage() const { return selectedImage_; }
    void setSelectedImage(std::shared_ptr<const kit::Image> image);
    const CustomAction& customAction() const { return customAction_; }
    // Drops every action of the button and wires the target with this one.
    void setCustomAction(CustomAction action);

    std::shared_ptr<kit::Button> customButton;
    std::weak_ptr<kit::Object> customTarget;

  private:
    std::shared_ptr<const kit::Image> normalImage_;
    std::shared_ptr<const kit::Image> selectedImage_;
    CustomAction customAction_;
};

}  // namespace mw
