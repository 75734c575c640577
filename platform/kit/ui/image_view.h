#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "kit/ui/color.h"
#include "kit/ui/image.h"
#include "kit/ui/view.h"

namespace kit {

// Shows an image. Like the phone platform's image view it takes no touches
// unless told to. The animation is a record: which images, and whether it runs.
class ImageView : public View {
  public:
    ImageView() { userInteractionEnabled = false; }
    explicit ImageView(const Rect& frame) : View(frame) { userInteractionEnabled = false; }
    // Sized to the image (zero size without one).
    explicit ImageView(std::shared_ptr<const Image> image);
    ~ImageView() override;

    std::string className() const override { return "UIImageView"; }

    std::shared_ptr<const Image> image;
    std::shared_ptr<const Image> highlightedImage;
    bool highlighted = false;
    // The image shown now: the highlighted one while highlighted, if any.
    std::shared_ptr<const Image> currentImage() const;

    // Set, the picture is drawn in this one colour through its own alpha: the
    // phone draws a bar item's picture so, as a template tinted like the
    // item's title.
    std::optional<Color> templateColor;

    std::vector<std::shared_ptr<const Image>> animationImages;
    double animationDuration = 0;
    int animationRepeatCount = 0;
    void startAnimating();
    void stopAnimating() { animating_ = false; }
    bool isAnimating() const { return animating_; }

    // The image's size, or the current size without an image.
    Size sizeThatFits(const Size& size) const override;

    void describeExtra(Json& out) const override;

  private:
    bool animating_ = false;
};

}  // namespace kit
