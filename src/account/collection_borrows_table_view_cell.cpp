/*
 * Builds a favourites row once, in the constructor, and fills it later from a record.
 * fillCellWithObject stores the record and asks for a layout, and layoutSubviews then writes the
 * texts and starts the pictures. The constructor places the badges from the right edge inwards and
 * gives the title whatever width is left, so the order in which the views are made matters.
 */
#include "account/collection_borrows_table_view_cell.h"

#include "account/collection_borrow.h"
#include "kit/foundation/format.h"
#include "kit/widgets/image_loader.h"
#include "screen/theme.h"
#include "screen/ui_init_method.h"

namespace mw {

namespace {

// Touches are switched off so that a badge does not take a tap meant for the row. Clipping matters
// for the aspect-fill badge, whose picture can be larger than its frame.
std::shared_ptr<kit::ImageView> addBadgeImage(kit::View& content, kit::ContentMode mode,
                                              const kit::Rect& frame) {
    auto image = kit::make<kit::ImageView>();
    image->setFrame(frame);
    image->contentMode = mode;
    image->userInteractionEnabled = false;
    image->clipsToBounds = true;
    content.addSubview(image);
    return image;
}

}  // namespace

CollectionBorrowsTableViewCell::CollectionBorrowsTableViewCell(kit::TableViewCellStyle style,
                                                               std::string reuseIdentifier)
    : kit::TableViewCell(style, std::move(reuseIdentifier)) {
    // The cell is not shared yet while it is made, so its views go into its
    // content view, which lies over the whole cell.
    kit::View& content = *contentView();
    // Each x is worked out from the view to its right. With a width of 320 the state badge starts
    // at 262, the type badge at 220 and the level badge at 178, which leaves the title 154 wide
    // from 12 to 166. Later changes of the cell's width do not move them.
    const double width = bounds().width();
    stateImageView = addBadgeImage(content, kit::ContentMode::ScaleToFill, kit::Rect(width - 58, 6, 46, 30));
    typemageView = addBadgeImage(content, kit::ContentMode::ScaleToFill,
                                 kit::Rect(stateImageView->frame().x() - 42, 6, 30, 30));
    levelImageView = addBadgeImage(content, kit::ContentMode::ScaleAspectFill,
                                   kit::Rect(typemageView->frame().x() - 42, 6, 30, 30));

    titleLabel = UIInitLabel(kit::Rect(12, 6, levelImageView->frame().x() - 24, 30),
                             LabelLook{.font = kit::Font::boldSystemFont(14),
                                       .textColor = kBodyText,
                                       .lineBreak = kit::LineBreak::CharWrapping},
                             std::nullopt, &content);

    const LabelLook captionLook{.font = kit::Font::boldSystemFont(12),
                                .textColor = kDividerGrey,
                                .lineBreak = kit::LineBreak::CharWrapping};
    const LabelLook centredCaptionLook{.font = kit::Font::boldSystemFont(12),
                                       .textColor = kDividerGrey,
                                       .alignment = kit::TextAlignment::Center,
                                       .lineBreak = kit::LineBreak::CharWrapping};
    // The captions never change, so no pointer to them is kept. Each value label below repeats its
    // caption's x and width 20 points lower; move the two together.
    UIInitLabel(kit::Rect(12, 36, 100, 20), captionLook, "借款金额", &content);
    UIInitLabel(kit::Rect(112, 36, 60, 20), centredCaptionLook, "借款期限", &content);
    UIInitLabel(kit::Rect(172, 36, 60, 20), centredCaptionLook, "年利率", &content);
    UIInitLabel(kit::Rect(232, 36, 60, 20), centredCaptionLook, "资料审核", &content);
    amountLabelValue = UIInitLabel(kit::Rect(12, 56, 100, 20), captionLook, "", &content);
    periodLabelValue = UIInitLabel(kit::Rect(112, 56, 60, 20), centredCaptionLook, "", &content);
    rateLabelValue = UIInitLabel(kit::Rect(172, 56, 60, 20), centredCaptionLook, "", &content);
    progressLabelValue = UIInitLabel(kit::Rect(232, 56, 60, 20), centredCaptionLook, "", &content);
}

CollectionBorrowsTableViewCell::~CollectionBorrowsTableViewCell() = default;

void CollectionBorrowsTableViewCell::fillCellWithObject(std::any record) {
    // Nothing is drawn here. The layout request is what brings the new record to the labels, so a
    // caller that sets `object` directly has to ask for a layout too.
    object = std::move(record);
    setNeedsLayout();
}

void CollectionBorrowsTableViewCell::calculatorClick(kit::Control&) {}

void CollectionBorrowsTableViewCell::layoutSubviews() {
    kit::TableViewCell::layoutSubviews();
    // The pointer form of any_cast gives null for an empty holder or another type, even a shared
    // pointer to a CollectionBorrow, and does not throw. The labels then stay as they were.
    const auto* bid = std::any_cast<CollectionBorrow>(&object);
    if (!bid) return;
    titleLabel->setText(bid->title);
    kit::ImageLoader::setImage(*levelImageView, bid->creditLevel, std::string());
    kit::ImageLoader::setImage(*typemageView, bid->type, std::string());
    stateImageView->image = nullptr;
    amountLabelValue->setText(kit::format("￥%0.2f", bid->amount));
    // The cast matches the %ld in the format, as a 64-bit integer is not a long on every platform.
    // The number is shown without its unit.
    periodLabelValue->setText(kit::format("%ld", static_cast<long>(bid->period)));
    // The rate is already in percent and the doubled sign prints one: 12.5 reads "12.50%".
    rateLabelValue->setText(kit::format("%0.2f%%", bid->apr));
    progressLabelValue->setText(kit::format("%ld/%ld", static_cast<long>(bid->productItemCount),
                                            static_cast<long>(bid->userItemCountTrue)));
}

}  // namespace mw
