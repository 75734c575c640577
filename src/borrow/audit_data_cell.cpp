/*
 * Builds a two-line table row from labels and an empty image view, then keeps part of its look
 * fixed on each layout pass. The constructor places the subviews once; layoutSubviews restores
 * fonts and one colour and refits the right-hand label to the width the row really has.
 */
#include "borrow/audit_data_cell.h"

#include <algorithm>

#include "screen/ui_init_method.h"

namespace mw {

namespace {

// Start and full width for both the constructor and the layout pass. Fitting from this constant,
// not from the label's current frame, lets a label that was narrowed grow back when the row
// widens.
const kit::Rect kTimeFrame(150, 30, 140, 20);

kit::Font nameFont() {
    return kit::Font::boldSystemFont(14);
}

}  // namespace

AuditDataCell::AuditDataCell(kit::TableViewCellStyle style, std::string reuseIdentifier)
    : kit::TableViewCell(style, std::move(reuseIdentifier)) {
    auto content = contentView();
    titleLabel = UIInitLabel(kit::Rect(10, 6, 200, 20),
                             LabelLook{.font = nameFont(), .textColor = kit::Color::darkGrayColor()},
                             std::nullopt, content.get());
    validLabel = UIInitLabel(kit::Rect(210, 6, 80, 20),
                             LabelLook{.font = nameFont(), .textColor = kit::Color::darkGrayColor()},
                             std::nullopt, content.get());
    stateView = kit::make<kit::ImageView>(kit::Rect(10, 32, 50, 18));
    content->addSubview(stateView);
    timeLabel = UIInitLabel(kTimeFrame,
                            LabelLook{.font = kit::Font::boldSystemFont(12),
                                      .textColor = kit::Color::grayColor(),
                                      .alignment = kit::TextAlignment::Right},
                            std::nullopt, content.get());
    // Runs last because the layout pass dereferences the three labels made above.
    AuditDataCell::layoutSubviews();
}

AuditDataCell::~AuditDataCell() = default;

void AuditDataCell::layoutSubviews() {
    kit::TableViewCell::layoutSubviews();
    titleLabel->setFont(nameFont());
    validLabel->setFont(nameFont());
    timeLabel->textColor = kit::Color::grayColor();
    // The expiry ends short of the disclosure indicator on a narrow row.
    const double width = contentView()->bounds().width();
    // The label may reach x = 150 + 140 = 290. With a content width of 260 it gets min(140, 110) =
    // 110; with 100 the difference is -50 and the outer max turns it into 0 rather than a negative
    // width.
    timeLabel->setFrame(kit::Rect(kTimeFrame.x(), kTimeFrame.y(),
                                  std::max(0.0, std::min(kTimeFrame.width(), width - kTimeFrame.x())),
                                  kTimeFrame.height()));
}

}  // namespace mw
