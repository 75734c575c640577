#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "kit/foundation/object.h"
#include "kit/ui/color.h"
#include "kit/ui/image.h"
#include "kit/ui/text_attributes.h"
#include "kit/ui/view.h"

namespace kit {

enum class BarButtonItemStyle { Plain, Bordered, Done };

// An item of a navigation bar: a title or an image (the bar shows it as a
// button), or a custom view shown as it is. The action runs when the bar's
// button is tapped; an item with a custom view acts through that view.
class BarButtonItem : public Object {
  public:
    using Action = std::function<void(BarButtonItem& sender)>;

    BarButtonItem() = default;
    BarButtonItem(std::string title, BarButtonItemStyle style) : title(std::move(title)), style(style) {}
    BarButtonItem(std::shared_ptr<const Image> image, BarButtonItemStyle style)
        : image(std::move(image)), style(style) {}
    explicit BarButtonItem(std::shared_ptr<View> customView) : customView(std::move(customView)) {}
    ~BarButtonItem() override;

    std::string title;
    std::shared_ptr<const Image> image;
    BarButtonItemStyle style = BarButtonItemStyle::Plain;
    std::shared_ptr<View> customView;
    std::optional<Color> tintColor;
    // 0: as wide as the content.
    double width = 0;
    int tag = 0;
    std::optional<TextAttributes> normalTitleAttributes;

    bool isEnabled() const { return enabled_; }
    void setEnabled(bool enabled);

    // The target is held weakly; the action is dropped when it is gone.
    template <class T>
    void setTargetAction(const std::shared_ptr<T>& target, void (T::*method)()) {
        std::weak_ptr<T> weak = target;
        setAction(target, [weak, method](BarButtonItem&) {
            if (auto strong = weak.lock()) ((*strong).*method)();
        });
    }
    template <class T>
    void setTargetAction(const std::shared_ptr<T>& target, void (T::*method)(BarButtonItem&)) {
        std::weak_ptr<T> weak = target;
        setAction(target, [weak, method](BarButtonItem& sender) {
            if (auto strong = weak.lock()) ((*strong).*method)(sender);
        });
    }
    // An action without a target, or with a target kept only for reading.
    void setAction(std::weak_ptr<Object> target, Action action);
    void setAction(Action action) { setAction(std::weak_ptr<Object>(), std::move(action)); }
    bool hasAction() const { return static_cast<bool>(action_); }
    std::shared_ptr<Object> target() const { return target_.lock(); }

    // What a tap on the bar's button does: runs the action when enabled.
    void sendAction();

    // Lets the bar showing this item hear of changes.
    void setChangeHandler(std::function<void()> handler) { changed_ = std::move(handler); }
    void notifyChanged() {
        if (changed_) changed_();
    }

  private:
    bool enabled_ = true;
    std::weak_ptr<Object> target_;
    Action action_;
    std::function<void()> changed_;
};

}  // namespace kit
