/*
 * Builds and fills the table row for one audit subject. The constructor lays out the labels and
 * the arrow once, at fixed frames measured from the screen width, and fill() only changes the
 * texts, so a recycled cell needs no new views. The record is read during fill() and not kept.
 */
#include "borrow/review_integral_detail_cell.h"

#include "borrow/review_integral_detail.h"
#include "kit/foundation/format.h"
#include "kit/ui/application.h"
#include "kit/ui/image.h"
#include "screen/main_screen.h"
#include "screen/theme.h"
#include "screen/ui_init_method.h"

namespace mw {

namespace {

constexpr double kReviewLeft = 10;
constexpr double kReviewArrowSide = 30;

}  // namespace

ReviewIntegralDetailCell::ReviewIntegralDetailCell(kit::TableViewCellStyle style, std::string reuseIdentifier)
    : kit::TableViewCell(style, std::move(reuseIdentifier)) {
    selectionStyle = kit::TableViewCellSelectionStyle::None;
    const double width = mainScreenSize().width;
    const auto content = contentView();
    const kit::Color grey = kit::Color::grayColor();

    // The name stops where the arrow begins: on a screen 320 wide it runs from 10 for 270, to 280,
    // which is the arrow's left edge.
    nameLabel = UIInitLabel(
        kit::Rect(kReviewLeft, 2, width - 2 * kReviewLeft - kReviewArrowSide, 30),
        LabelLook{.font = kit::Font::boldSystemFont(14), .textColor = kit::Color::darkGrayColor()},
        std::nullopt, content.get());
    imgLabel = UIInitLabel(kit::Rect(kReviewLeft, 38, 40, 20),
                           LabelLook{.font = kit::Font::boldSystemFont(12),
                                     .textColor = grey,
                                     .alignment = kit::TextAlignment::Center},
                           std::nullopt, content.get());
    // The badge is only 40 wide, so a longer word shrinks instead of being cut off.
    imgLabel->adjustsFontSizeToFitWidth = true;
    imgLabel->backgroundColor = kPageBackground;
    imgLabel->layer.cornerRadius = 3;
    // Clips the background to the rounded corners.
    imgLabel->layer.masksToBounds = true;
    depictLabel = UIInitLabel(kit::Rect(55, 38, 180, 20),
                              LabelLook{.font = kit::Font::boldSystemFont(12), .textColor = grey},
                              std::nullopt, content.get());

    moreBtn = kit::Button::withType(kit::ButtonType::Custom);
    // Centred in the row's height: (70 - 30) / 2 puts the arrow 20 from the top.
    moreBtn->setFrame(kit::Rect(width - kReviewLeft - kReviewArrowSide, (kRowHeight - kReviewArrowSide) / 2,
                                kReviewArrowSide, kReviewArrowSide));
    moreBtn->setImage(kit::Image::named("expan_down_btn"), kit::ControlState::Normal);
    moreBtn->setImage(kit::Image::named("expand_up_btn"), kit::ControlState::Highlighted);
    moreBtn->userInteractionEnabled = false;
    content->addSubview(moreBtn);
}

ReviewIntegralDetailCell::~ReviewIntegralDetailCell() = default;

// Section 3 gives "cellid3", so a cell is reused only for the section it was made for.
std::string ReviewIntegralDetailCell::identifierFor(int section) {
    return kit::format("cellid%ld", static_cast<long>(section));
}

// Sets all three labels every time, so no text of an earlier subject stays behind; an unknown type
// leaves the badge empty.
void ReviewIntegralDetailCell::fill(const ReviewIntegralDetail& subject) {
    nameLabel->setText(kit::format("%@（编号:%@）", subject.name, subject.no));
    imgLabel->setText(ReviewIntegralDetail::kindWord(subject.type));
    depictLabel->setText(kit::format("%@", subject.descriptionStr));
}

}  // namespace mw
