/*
 * Keeps a ticked state and shows it as an image beside a title. Taps and setChecked both end in
 * change(), which swaps the image and then decides whether the delegate hears of it. checked_ is
 * the current state and announced_ the last one accounted for; a report is due while they differ.
 */
#include "kit/widgets/check_box.h"

#include <algorithm>

#include "kit/ui/image.h"

namespace kit {

namespace {
// Between the image and the title.
constexpr double kImageTitleGap = 5;
}  // namespace

CheckBox::~CheckBox() = default;

void CheckBox::init() {
    addSubview(imageView_);
    addSubview(titleLabel_);
    layoutSubviews();
}

void CheckBox::setChecked(bool checked) {
    change(checked, reportsChangesFromCode);
}

void CheckBox::touchUp(bool inside) {
    // Read before the base class handles the touch, since that may alter the tracking or enabled
    // state.
    const bool toggles = inside && isTracking() && isEnabled();
    auto keep = weak_from_this().lock();  // a report may drop the last other owner
    Control::touchUp(inside);
    if (toggles) change(!checked_, true);
}

void CheckBox::change(bool checked, bool reports) {
    if (checked == checked_) return;
    checked_ = checked;
    updateImage();
    if (!reports) {
        // A silent change counts as heard. Otherwise, after a silent tick, a tap that unticks
        // would find announced_ still false and report nothing.
        announced_ = checked_;
        return;
    }
    if (reporting_) return;  // the report under way tells this change when it returns
    auto keep = weak_from_this().lock();
    reporting_ = true;
    // If the delegate unticks during the report of a tick with reportsChangesFromCode on,
    // announced_ is true and checked_ false, so a second round reports false. With the flag off,
    // the silent path has already made them equal and the loop ends.
    while (announced_ != checked_) {
        announced_ = checked_;
        if (auto target = delegate.lock()) target->didSelectedCheckBox(*this, checked_);
    }
    reporting_ = false;
}

void CheckBox::setTitle(const std::string& title) {
    titleLabel_->setText(title);
}

std::string CheckBox::title() const {
    return titleLabel_->text();
}

void CheckBox::setUncheckedImage(const std::string& name) {
    uncheckedImage_ = name;
    updateImage();
}

void CheckBox::setCheckedImage(const std::string& name) {
    checkedImage_ = name;
    updateImage();
}

void CheckBox::updateImage() {
    imageView_->image = Image::named(currentImage());
    layoutSubviews();
}

void CheckBox::setFrame(const Rect& frame) {
    Control::setFrame(frame);
    layoutSubviews();
}

void CheckBox::layoutSubviews() {
    const Rect box = bounds();
    Size imageSize = imageView_->image ? imageView_->image->size() : Size{};
    imageSize.width = std::min(imageSize.width, box.width());
    imageSize.height = std::min(imageSize.height, box.height());
    // In a 100 by 20 box, a 16 by 16 image lands at y 2 and the title starts at x 21, 79 wide.
    imageView_->setFrame(Rect(0, (box.height() - imageSize.height) / 2, imageSize.width, imageSize.height));
    const double titleX = imageSize.width > 0 ? imageSize.width + kImageTitleGap : 0;
    titleLabel_->setFrame(Rect(titleX, 0, std::max(0.0, box.width() - titleX), box.height()));
}

void CheckBox::describeExtra(Json& out) const {
    Control::describeExtra(out);
    out["checked"] = checked_;
    if (!currentImage().empty()) out["image"] = currentImage();
    if (reportsChangesFromCode) out["reportsChangesFromCode"] = true;
}

}  // namespace kit
