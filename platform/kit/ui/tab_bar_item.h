/*
 * Plain data for one tab button: title, images, badge and title styling, where an empty optional
 * tells an unset value from an empty one.
 */
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "kit/foundation/object.h"
#include "kit/ui/image.h"
#include "kit/ui/text_attributes.h"

namespace kit {

// What a controller shows in its tab bar's button.
class TabBarItem : public Object {
  public:
    TabBarItem() = default;
    // The arguments are taken by value and moved on; inside the parentheses each name means the
    // parameter, not the member.
    TabBarItem(std::string title, std::shared_ptr<const Image> image,
               std::shared_ptr<const Image> selectedImage = nullptr)
        : title(std::move(title)), image(std::move(image)), selectedImage(std::move(selectedImage)) {}
    ~TabBarItem() override;

    std::string title;
    std::shared_ptr<const Image> image;
    std::shared_ptr<const Image> selectedImage;
    std::optional<std::string> badgeValue;
    int tag = 0;
    bool enabled = true;
    Offset titlePositionAdjustment;
    std::optional<TextAttributes> normalTitleAttributes;
    std::optional<TextAttributes> selectedTitleAttributes;
};

}  // namespace kit
