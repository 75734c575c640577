/*
 * Draws one item of a sort bar: a name and, right of it, an optional arrow that can be shown,
 * turned or hidden. The constructor only stores its arguments; init() builds the subviews from
 * them and then applies the first state. Later changes go through setState(), which records the
 * number and animates the arrow.
 */
#include "screen/sort_item.h"

#include <numbers>

#include "kit/ui/animation.h"
#include "kit/ui/image.h"
#include "screen/data_helper.h"

namespace mw {

namespace {
constexpr double kArrowSize = 12;
constexpr double kStateDuration = 0.25;
}  // namespace

SortItem::SortItem(const kit::Rect& frame, std::string name, std::string sortImage, std::int32_t state)
    : kit::Control(frame),
      name_(std::move(name)),
      sortImageName_(std::move(sortImage)),
      initialState_(state) {}

SortItem::~SortItem() = default;

void SortItem::init() {
    backgroundColor = kit::Color::clear();
    const double height = frame().height();
    const kit::Font font = kit::Font::systemFont(14);
    const double nameWidth = DataHelper::widthWithString(name_, font);

    // Label and arrow are both centred on the item's height: at a height of 40 the label spans 10
    // to 30 and the arrow 14 to 26.
    nameLabel = kit::make<kit::Label>(kit::Rect(0, height / 2 - 10, nameWidth, 20));
    nameLabel->autoresizingMask = kit::AutoresizingMask::FlexibleWidth;
    nameLabel->setFont(font);
    nameLabel->textColor = kit::Color::blackColor();
    nameLabel->backgroundColor = kit::Color::clear();
    nameLabel->textAlignment = kit::TextAlignment::Center;
    nameLabel->setText(name_);
    addSubview(nameLabel);

    // The arrow is made only here, so an item that starts without one does not gain it from a
    // later setState().
    if (initialState_ != kNoArrow) {
        sortImage = kit::make<kit::ImageView>(kit::Rect(nameWidth, height / 2 - 6, kArrowSize, kArrowSize));
        sortImage->contentMode = kit::ContentMode::ScaleAspectFit;
        sortImage->image = kit::Image::named(sortImageName_);
        addSubview(sortImage);
    }
    setState(initialState_);
}

void SortItem::setState(std::int32_t state) {
    sortState = state;
    if (!sortImage) return;
    // The block holds the image itself, so it does not depend on the item staying alive.
    auto arrow = sortImage;
    kit::animate(kStateDuration, [arrow, state] {
        switch (state) {
            case kArrowHidden:
            case kNoArrow:
                arrow->hidden = true;
                break;
            case kArrowAsDrawn:
                arrow->hidden = false;
                // Each shown state sets the whole transform, so repeating a state does not turn
                // the arrow further.
                arrow->transform = kit::Transform::identity();
                break;
            case kArrowTurned:
                arrow->hidden = false;
                arrow->transform = kit::Transform::makeRotation(std::numbers::pi);
                break;
            default:
                break;
        }
    });
}

void SortItem::describeExtra(kit::Json& out) const {
    kit::Control::describeExtra(out);
    out["sortState"] = sortState;
    out["hasArrow"] = sortImage != nullptr;
}

}  // namespace mw
