/*
 * Builds the picture, the dashed line and the labels once, in the constructor, and later changes
 * only the labels' text. Data takes two steps: fillCellWithObject keeps the record and asks for a
 * layout, then layoutSubviews copies the bank's name and the masked number into the labels. A cell
 * reused for another card goes through the same two steps.
 */
#include "funds/bank_card_manage_cell.h"

#include "funds/bank_card.h"
#include "kit/ui/application.h"
#include "kit/ui/image.h"
#include "screen/main_screen.h"
#include "screen/ui_init_method.h"

namespace mw {

BankCardManageCell::BankCardManageCell(kit::TableViewCellStyle style, std::string reuseIdentifier)
    : kit::TableViewCell(style, std::move(reuseIdentifier)) {
    const double width = mainScreenSize().width;
    const kit::Font font = kit::Font::systemFont(15);
    auto content = contentView();

    // Added first, so the line and the labels that follow lie on top of it.
    cardImage = UIInitImageView(content, kit::Image::named(kCardImage), kit::Rect(10, 0, width - 20, 120));
    cardImage->layer.cornerRadius = 6;
    cardImage->layer.masksToBounds = true;

    dashedLine = kit::make<kit::View>(kit::Rect(10, 25, width - 30, 1));
    dashedLine->backgroundColor = kit::Color::clear();
    kit::DashedLine dashes;
    // The points are in dashedLine's own coordinates, so the stroke runs its full width: 345 on a
    // screen 375 wide.
    dashes.from = kit::Point{0, 0};
    dashes.to = kit::Point{width - 30, 0};
    dashes.strokeColor = kit::Color::whiteColor();
    dashes.lineWidth = 1;
    dashes.dashPattern = {3, 3};
    dashedLine->layer.dashedLines.push_back(dashes);
    content->addSubview(dashedLine);

    nameL = UIInitLabel(kit::Rect(15, 17, width - 30, 20),
                        LabelLook{.font = font, .textColor = kit::Color::whiteColor()}, std::nullopt,
                        content.get());
    bankNumLabel = UIInitLabel(
        kit::Rect(10, 70, width - 40, 20),
        LabelLook{
            .font = font, .textColor = kit::Color::whiteColor(), .alignment = kit::TextAlignment::Center},
        std::nullopt, content.get());
    banknameLabel = UIInitLabel(kit::Rect(15, 17, width - 30, 20),
                                LabelLook{.font = font, .textColor = kit::Color::whiteColor()});
    bankCardImage = UIInitImageView(nullptr, nullptr, kit::Rect(10, 0, width - 20, 120));
}

BankCardManageCell::~BankCardManageCell() = default;

void BankCardManageCell::fillCellWithObject(std::any record) {
    object = std::move(record);
    // The text is set in layoutSubviews alone, so without this a reused cell could go on showing
    // the card before.
    setNeedsLayout();
}

void BankCardManageCell::layoutSubviews() {
    kit::TableViewCell::layoutSubviews();
    // The pointer form of any_cast gives null for an empty record or another type instead of
    // throwing; the labels then keep their text.
    const auto* card = std::any_cast<BankCard>(&object);
    if (!card) return;
    nameL->setText(card->bankName);
    banknameLabel->setText(card->bankName);
    bankNumLabel->setText(card->account);
}

}  // namespace mw
