#include "transfer/creditor_transfer_table_view_cell.h"

#include "common/ui_init_method.h"
#include "kit/foundation/format.h"

namespace mw {

namespace {

const kit::Color kCaptionGrey = kit::Color::rgb(128, 128, 128);
const kit::Color kAmountRed = kit::Color::rgb(227, 79, 79);

}  // namespace

CreditorTransferTableViewCell::CreditorTransferTableViewCell(kit::TableViewCellStyle style,
                                                             std::string reuseIdentifier)
    : kit::TableViewCell(style, std::move(reuseIdentifier)) {
    const auto content = contentView();
    const double width = bounds().width();
    const double column = (width - 20) / 3;
    titleLabel = UIInitLabel(content, kit::TextAlignment::Left, std::nullopt, kit::Font::boldSystemFont(15),
                             kit::Color::blackColor(), false, kit::Rect(10, 8, width - 20, 22));
    const auto caption = [&](const char* text, double x) {
        UIInitLabel(content, kit::TextAlignment::Center, std::string(text), kit::Font::systemFont(12),
                    kCaptionGrey, false, kit::Rect(x, 40, column, 18));
    };
    const auto amount = [&](double x) {
        return UIInitLabel(content, kit::TextAlignment::Center, std::nullopt, kit::Font::systemFont(14),
                           kAmountRed, false, kit::Rect(x, 60, column, 20));
    };
    caption("待收本金", 10);
    caption("拍卖底价", 10 + column);
    caption("最高竞价", 10 + 2 * column);
    principalLabel = amount(10);
    minPrincipalLabel = amount(10 + column);
    currentPrincipalLabel = amount(10 + 2 * column);
    joinNumLabel = UIInitLabel(content, kit::TextAlignment::Left, std::nullopt, kit::Font::systemFont(12),
                               kCaptionGrey, false, kit::Rect(10, 98, column, 20));
    timeLabel = UIInitLabel(content, kit::TextAlignment::Right, std::nullopt, kit::Font::systemFont(12),
                            kCaptionGrey, false, kit::Rect(width - 10 - 2 * column, 98, 2 * column, 20));
    detailButton = kit::Button::withType(kit::ButtonType::Custom);
    detailButton->setFrame(kit::Rect(width - 90, 93, 80, 30));
    detailButton->setTitle(std::string(kDetailTitle), kit::ControlState::Normal);
    detailButton->setTitleColor(kit::Color::whiteColor(), kit::ControlState::Normal);
    detailButton->titleLabel()->font = kit::Font::systemFont(13);
    detailButton->backgroundColor = kit::Color::rgb(58, 164, 249);
    detailButton->layer.cornerRadius = 4;
    detailButton->hidden = true;
    content->addSubview(detailButton);
}

CreditorTransferTableViewCell::~CreditorTransferTableViewCell() = default;

void CreditorTransferTableViewCell::fillCellWithObject(const CreditorTransfer& transfer) {
    titleLabel->setText(transfer.title);
    principalLabel->setText(kit::format("¥%0.2f", transfer.principal));
    minPrincipalLabel->setText(kit::format("¥%0.2f", transfer.minPrincipal));
    currentPrincipalLabel->setText(kit::format("¥%0.2f", transfer.currentPrincipal));
    joinNumLabel->setText(transfer.joinNumStr);
    const bool over = transfer.time == "0";
    timeLabel->setText(over ? std::string() : kit::format("剩余时间:%@", transfer.time));
    timeLabel->hidden = over;
    detailButton->hidden = !over;
}

}  // namespace mw
