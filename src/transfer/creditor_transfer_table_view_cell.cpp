/*
 * Builds the views of an auction card once and fills them from a kept copy of a record at each
 * layout. The constructor makes the labels, separators and button with empty rectangles;
 * fillCellWithObject stores the record and marks the layout stale; layoutSubviews then places the
 * views and writes texts and colours in a single pass. A cell that gets a new record therefore
 * shows it after that pass, not at the moment it is filled.
 */
#include "transfer/creditor_transfer_table_view_cell.h"

#include <array>

#include "common/abbreviated_count.h"
#include "kit/foundation/format.h"
#include "kit/ui/application.h"
#include "screen/main_screen.h"
#include "screen/theme.h"
#include "screen/ui_init_method.h"

namespace mw {

namespace {

// The separators, both label arrays and the column width follow from this number. Raising it
// without adding entries to the arrays in layoutSubviews would leave null pointers there, which
// the loop dereferences.
constexpr int kColumns = 4;

}  // namespace

CreditorTransferTableViewCell::CreditorTransferTableViewCell(kit::TableViewCellStyle style,
                                                             std::string reuseIdentifier)
    : kit::TableViewCell(style, std::move(reuseIdentifier)) {
    const auto content = contentView();
    // The helpers capture the constructor's locals by reference, so they must not be stored or
    // called after it returns.
    const auto label = [&](kit::TextAlignment alignment, const std::optional<std::string>& text,
                           const kit::Font& font, const kit::Color& color) {
        return UIInitLabel(kit::Rect(), LabelLook{.font = font, .textColor = color, .alignment = alignment},
                           text, content.get());
    };
    titleLabel = label(kit::TextAlignment::Left, std::nullopt, kit::Font::boldSystemFont(14),
                       kit::Color::blackColor());
    timeLabel = label(kit::TextAlignment::Right, std::nullopt, arialBold(14), kBorrowGreen);

    const auto caption = [&](const char* text) {
        return label(kit::TextAlignment::Center, std::string(text), kit::Font::boldSystemFont(12),
                     kit::Color::darkGrayColor());
    };
    principalLabel = caption("待收本金");
    minPrincipalLabel = caption("拍卖底价");
    currentPrincipalLabel = caption("当前最高价");
    bidNumLabel = caption("出价次数");

    const auto value = [&](const kit::Color& colour) {
        auto shown = label(kit::TextAlignment::Center, std::nullopt, kit::Font::systemFont(12), colour);
        // A column is w / 4 - 4 wide, 76 points on a 320-point screen, so a long amount shrinks
        // its font to fit.
        shown->adjustsFontSizeToFitWidth = true;
        return shown;
    };
    principalLabelValue = value(kBorrowGreen);
    minPrincipalLabelValue = value(kBorrowRed);
    currentPrincipalLabelValue = value(kFigureBlue);
    bidNumStrLabel = value(kFigureBlue);

    // Counting from 1 gives three separators for four columns. They are kept in separators_
    // because their positions are set later, in layoutSubviews.
    for (int i = 1; i < kColumns; ++i) {
        auto separator = kit::make<kit::View>(kit::Rect());
        separator->backgroundColor = kit::Color::lightGrayColor();
        content->addSubview(separator);
        separators_.push_back(separator);
    }

    // Starts with the look of a running auction; layoutSubviews sets colour and title again for
    // the record it shows.
    tenderBtn = UIInitButton(kit::Rect(),
                             ButtonLook{.font = arialBold(15),
                                        .titleColor = kit::Color::whiteColor(),
                                        .background = kBorrowRed,
                                        .cornerRadius = 3},
                             std::string(kTenderTitle), content.get());
}

CreditorTransferTableViewCell::~CreditorTransferTableViewCell() = default;

std::string CreditorTransferTableViewCell::replyCount(const std::string& text) {
    return abbreviatedCount(text);
}

// Copies the record, so the caller need not keep its own. Several fills before one layout pass
// show just the last.
void CreditorTransferTableViewCell::fillCellWithObject(const CreditorTransfer& transfer) {
    object = transfer;
    setNeedsLayout();
}

void CreditorTransferTableViewCell::layoutSubviews() {
    kit::TableViewCell::layoutSubviews();
    // Before the first fill there is nothing to place, and the views keep their empty frames.
    if (!object) return;
    const CreditorTransfer& transfer = *object;
    // Widths come from the screen and not from the cell's bounds, so the card relies on a table as
    // wide as the screen.
    const double w = mainScreenSize().width;

    titleLabel->setFrame(kit::Rect(20, 5, w - 45, 30));
    titleLabel->setText(transfer.title);
    const double titleBottom = titleLabel->frame().maxY();

    for (std::size_t i = 0; i < separators_.size(); ++i) {
        // On a 320-point screen the separators stand at x = 80, 160 and 240.
        separators_[i]->setFrame(
            kit::Rect(static_cast<double>(i + 1) * w / kColumns, titleBottom + 8, 1, 25));
    }

    // Both arrays list the columns from left to right in the same order, since index k pairs a
    // caption with its value.
    const std::array<kit::Label*, kColumns> captions{principalLabel.get(), minPrincipalLabel.get(),
                                                     currentPrincipalLabel.get(), bidNumLabel.get()};
    const std::array<kit::Label*, kColumns> values{principalLabelValue.get(), minPrincipalLabelValue.get(),
                                                   currentPrincipalLabelValue.get(), bidNumStrLabel.get()};
    const double captionY = titleBottom + 5;
    const double valueY = captionY + 14 + 3;
    for (int k = 0; k < kColumns; ++k) {
        // Leaves 2 points free on either side of a column: on a 320-point screen column 1 runs
        // from 82 to 158, between the separators at 80 and 160.
        const double x = k * w / kColumns + 2;
        captions[static_cast<std::size_t>(k)]->setFrame(kit::Rect(x, captionY, w / kColumns - 4, 14));
        values[static_cast<std::size_t>(k)]->setFrame(kit::Rect(x, valueY, w / kColumns - 4, 14));
    }
    principalLabelValue->setText(kit::format("¥%0.2f", transfer.principal));
    minPrincipalLabelValue->setText(kit::format("¥%0.2f", transfer.minPrincipal));
    currentPrincipalLabelValue->setText(kit::format("¥%0.2f", transfer.currentPrincipal));
    bidNumStrLabel->setText(transfer.joinNumStr);

    // With the title ending at 35, valueY is 57, the time runs from 86 to 101 and the button from
    // 126 to 161; the row height of the table has to leave room for that.
    timeLabel->setFrame(kit::Rect(w - 200, valueY + 14 + 15, 180, 15));
    tenderBtn->setFrame(kit::Rect(45, timeLabel->frame().maxY() + 25, w - 100, 35));

    // An ended auction (or one without an end) has no time to show.
    const bool over = transfer.time == "0";
    timeLabel->setText(over || transfer.time.empty() ? std::string()
                                                     : kit::format("剩余时间:%@", transfer.time));
    timeLabel->hidden = over || transfer.time.empty();
    // Just "0" counts as over: an empty time hides the label but keeps the bidding look. Both
    // branches set colour and title because a reused cell may still carry those of its previous
    // record.
    if (over) {
        tenderBtn->backgroundColor = kit::Color::lightGrayColor();
        tenderBtn->setTitle(std::string(kDetailTitle), kit::ControlState::Normal);
    } else {
        tenderBtn->backgroundColor = kBorrowRed;
        tenderBtn->setTitle(std::string(kTenderTitle), kit::ControlState::Normal);
    }
}

}  // namespace mw
