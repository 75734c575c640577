#include "kit/ui/image_view.h"

namespace kit {

ImageView::ImageView(std::shared_ptr<const Image> initial)
    : View(Rect(Point{}, initial ? initial->size() : Size{})), image(std::move(initial)) {
    userInteractionEnabled = false;
}

ImageView::~ImageView() = default;

std::shared_ptr<const Image> ImageView::currentImage() const {
    return highlighted && highlightedImage ? highlightedImage : image;
}

void ImageView::startAnimating() {
    // The platform does not start an animation without images.
    animating_ = !animationImages.empty();
}

Size ImageView::sizeThatFits(const Size&) const {
    const auto shown = currentImage();
    return shown ? shown->size() : frame().size;
}

namespace {
const char* contentModeName(ContentMode mode) {
    switch (mode) {
        case ContentMode::ScaleToFill:
            return "scaleToFill";
        case ContentMode::ScaleAspectFit:
            return "scaleAspectFit";
        case ContentMode::ScaleAspectFill:
            return "scaleAspectFill";
        case ContentMode::Center:
            return "center";
        case ContentMode::Top:
            return "top";
        case ContentMode::Bottom:
            return "bottom";
        case ContentMode::Left:
            return "left";
        case ContentMode::Right:
            return "right";
    }
    return "scaleToFill";
}
}  // namespace

void ImageView::describeExtra(Json& out) const {
    if (const auto shown = currentImage()) {
        out["image"] = shown->name();
        // A picture with pixels can be shown as it is; a resource is shown by
        // its name (and not read to be dumped).
        if (!shown->isResource() && shown->hasPixels()) out["picture"] = shown->pictureKey();
        if (templateColor) out["templateColor"] = colorJson(*templateColor);
    }
    // How the picture lies in the view (the browser front end places it so).
    if (contentMode != ContentMode::ScaleToFill) out["contentMode"] = contentModeName(contentMode);
    if (highlighted) out["highlighted"] = true;
    if (animating_) out["animating"] = true;
}

}  // namespace kit
