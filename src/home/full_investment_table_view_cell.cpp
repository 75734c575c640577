/*
 * Fills a table row for one bid: a round picture, a title, two columns of figures and a tag in the
 * corner. createView makes the parts, with the labels still unsized; each layout pass then reads
 * the bid from object, writes the texts and calls placeViews to fit them to the current width.
 */
#include "home/full_investment_table_view_cell.h"

#include <algorithm>

#include "common/abbreviated_count.h"
#include "kit/foundation/format.h"
#include "kit/ui/image.h"
#include "kit/widgets/image_loader.h"
#include "screen/image_address.h"
#include "screen/investment.h"
#include "screen/theme.h"
#include "screen/ui_init_method.h"

namespace mw {

namespace {

// Where the columns start: right of the picture.
constexpr double kColumnsX = 80;
constexpr double kTagSize = 60;

}  // namespace

FullInvestmentTableViewCell::~FullInvestmentTableViewCell() = default;

std::string FullInvestmentTableViewCell::replyCount(const std::string& text) {
    return abbreviatedCount(text);
}

void FullInvestmentTableViewCell::createView() {
    auto content = contentView();

    showImageView = kit::make<kit::ImageView>(kit::Rect(10, 10, 60, 60));
    // Half of the 60-point side, which together with the clipping makes the picture a circle.
    showImageView->layer.cornerRadius = 30;
    showImageView->clipsToBounds = true;
    showImageView->image = kit::Image::named(kPlaceholderImage);
    content->addSubview(showImageView);

    titleLabel = UIInitLabel(
        kit::Rect(), LabelLook{.font = kit::Font::systemFont(14), .textColor = kit::Color::darkGrayColor()},
        std::nullopt, content.get());
    fullLabelValue = UIInitLabel(kit::Rect(),
                                 LabelLook{.font = kit::Font::boldSystemFont(28),
                                           .textColor = kRowValueGrey,
                                           .alignment = kit::TextAlignment::Center},
                                 std::nullopt, content.get());
    const LabelLook smallLook{.font = kit::Font::systemFont(12),
                              .textColor = kRowValueGrey,
                              .alignment = kit::TextAlignment::Center};
    fullLabel = UIInitLabel(kit::Rect(), smallLook, std::nullopt, content.get());
    amountLabel = UIInitLabel(kit::Rect(), smallLook, std::nullopt, content.get());
    rateLabelValue = UIInitLabel(kit::Rect(), smallLook, std::nullopt, content.get());

    fullImgView = kit::make<kit::ImageView>();
    fullImgView->image = kit::Image::named("full_tag");
    // Added last, so the tag is drawn over the labels where they meet.
    content->addSubview(fullImgView);

    placeViews();
}

// At a width of 320 each column gets (320 - 80 - 60) / 2 = 90 points, and the two start at 80 and
// 170. The limits at zero matter below a width of 140, where the subtraction would give negative
// widths.
void FullInvestmentTableViewCell::placeViews() {
    const double width = bounds().width();
    // Two columns between the picture and the tag.
    const double column = std::max(0.0, (width - kColumnsX - kTagSize) / 2);
    titleLabel->setFrame(kit::Rect(kColumnsX, 8, std::max(0.0, width - kColumnsX - kTagSize), 18));
    fullLabelValue->setFrame(kit::Rect(kColumnsX, 26, column, 30));
    fullLabel->setFrame(kit::Rect(kColumnsX, 56, column, 16));
    amountLabel->setFrame(kit::Rect(kColumnsX + column, 32, column, 16));
    rateLabelValue->setFrame(kit::Rect(kColumnsX + column, 52, column, 16));
    fullImgView->setFrame(kit::Rect(width - 65, 0, kTagSize, kTagSize));
}

void FullInvestmentTableViewCell::layoutSubviews() {
    kit::TableViewCell::layoutSubviews();
    // Covers a layout pass before createView has run; the picture is the first part made and
    // stands for them all.
    if (!showImageView) return;
    const auto bid = std::dynamic_pointer_cast<Investment>(object);
    // With no bid, or an object of another type, the row keeps its present texts and frames.
    if (!bid) return;

    kit::ImageLoader::setImage(*showImageView, imageAddress(bid->imgurl), kPlaceholderImage);
    // The bid's name beside its picture: the row would otherwise not say which bid it is.
    titleLabel->setText(bid->title);
    amountLabel->setText(kit::format("¥%0.1f", bid->amount));
    fullLabel->setText("人参加");
    // The doubled percent sign prints one: a rate of 7.5 reads "(年利率7.5%)".
    rateLabelValue->setText(kit::format("(年利率%0.1f%%)", bid->rate));
    fullLabelValue->setText(bid->numStr);
    // The frames are set again because the width may have changed since createView.
    placeViews();
}

}  // namespace mw
