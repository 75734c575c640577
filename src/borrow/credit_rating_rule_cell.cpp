/*
 * Lays the row out once, in the constructor, with frames measured from the main screen's width;
 * fill then changes just the name and the picture, so a reused row needs no new layout.
 */
#include "borrow/credit_rating_rule_cell.h"

#include "borrow/credit_rating_rule.h"
#include "kit/foundation/format.h"
#include "kit/ui/application.h"
#include "kit/ui/image.h"
#include "kit/widgets/image_loader.h"
#include "screen/main_screen.h"
#include "screen/ui_init_method.h"

namespace mw {

namespace {

constexpr double kRuleLeft = 10;
constexpr double kRuleArrowSide = 30;
constexpr double kRatingPictureSide = 25;

}  // namespace

CreditRatingRuleCell::CreditRatingRuleCell(kit::TableViewCellStyle style, std::string reuseIdentifier)
    : kit::TableViewCell(style, std::move(reuseIdentifier)) {
    selectionStyle = kit::TableViewCellSelectionStyle::None;
    const double width = mainScreenSize().width;
    const auto content = contentView();

    RatingLabel = UIInitLabel(
        kit::Rect(kRuleLeft, 5, width - 2 * kRuleLeft - kRuleArrowSide, 25),
        LabelLook{.font = kit::Font::boldSystemFont(15), .textColor = kit::Color::darkGrayColor()},
        std::nullopt, content.get());
    RatingImg = kit::make<kit::ImageView>(kit::Rect(kRuleLeft, 32, kRatingPictureSide, kRatingPictureSide));
    RatingImg->contentMode = kit::ContentMode::ScaleAspectFill;
    RatingImg->clipsToBounds = true;
    content->addSubview(RatingImg);

    moreBtn = kit::Button::withType(kit::ButtonType::Custom);
    // With kRowHeight 65 and a side of 30 the arrow starts at y 17.5, centred in the row. On a
    // screen 320 wide it starts at x 280, just where the name label ends.
    moreBtn->setFrame(kit::Rect(width - kRuleLeft - kRuleArrowSide, (kRowHeight - kRuleArrowSide) / 2,
                                kRuleArrowSide, kRuleArrowSide));
    moreBtn->setImage(kit::Image::named("expan_down_btn"), kit::ControlState::Normal);
    moreBtn->setImage(kit::Image::named("expand_up_btn"), kit::ControlState::Highlighted);
    moreBtn->userInteractionEnabled = false;
    content->addSubview(moreBtn);
}

CreditRatingRuleCell::~CreditRatingRuleCell() = default;

// The section is part of the identifier, giving cellid0, cellid1 and so on, so a row is reused for
// its own section and not for another.
std::string CreditRatingRuleCell::identifierFor(int section) {
    return kit::format("cellid%ld", static_cast<long>(section));
}

void CreditRatingRuleCell::fill(const CreditRatingRule& rule) {
    RatingLabel->setText(rule.name);
    kit::ImageLoader::setImage(*RatingImg, rule.imageFileName, std::string(kPlaceholder));
}

}  // namespace mw
