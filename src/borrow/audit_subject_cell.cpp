/*
 * Builds a picker row with a check box at the left and two lines of labels beside it, all placed
 * once from the main screen's width. Texts, the box's tag, its delegate and its ticked state are
 * left to the screen that shows the row. The horizontal positions derive from a few shared
 * constants, so changing one shifts the labels that depend on it.
 */
#include "borrow/audit_subject_cell.h"

#include "kit/ui/application.h"
#include "kit/ui/font.h"
#include "screen/main_screen.h"
#include "screen/theme.h"
#include "screen/ui_init_method.h"

namespace mw {

namespace {

constexpr double kBoxLeft = 10;
constexpr double kBoxSide = 30;
// 10 + 30 + 10 = 50: both text lines start here, one gap to the right of the box.
constexpr double kTextLeft = kBoxLeft + kBoxSide + 10;
constexpr double kRight = 10;
constexpr double kPayWidth = 50;

// Applied after UIInitLabel, whose look for these labels carries no background. The mask cuts the
// background to the rounded corners, and a text too long for the small frame shrinks instead of
// being cut off.
void makeBadge(kit::Label& label) {
    label.backgroundColor = kPageBackground;
    label.layer.cornerRadius = 3;
    label.layer.masksToBounds = true;
    label.adjustsFontSizeToFitWidth = true;
}

}  // namespace

AuditSubjectCell::AuditSubjectCell(kit::TableViewCellStyle style, std::string reuseIdentifier)
    : kit::TableViewCell(style, std::move(reuseIdentifier)) {
    // Tapping the row shows no highlight, since the tick belongs to the box alone.
    selectionStyle = kit::TableViewCellSelectionStyle::None;
    const double width = mainScreenSize().width;
    auto content = contentView();

    checkBox = kit::make<kit::CheckBox>(kit::Rect(kBoxLeft, 20, kBoxSide, kBoxSide));
    checkBox->init();
    checkBox->titleLabel()->setFont(kit::Font::boldSystemFont(13));
    checkBox->titleLabel()->textColor = kit::Color::darkGrayColor();
    content->addSubview(checkBox);

    // On a width of 320 the fee badge starts at 260, and the name gets 260 - 50 - 5 = 205 points,
    // which leaves a gap of 5 before the badge.
    const double payLeft = width - kRight - kPayWidth;
    const LabelLook detailLook{.font = kit::Font::boldSystemFont(12),
                               .textColor = kit::Color::grayColor(),
                               .alignment = kit::TextAlignment::Center,
                               .background = std::nullopt};
    nameLabel = UIInitLabel(kit::Rect(kTextLeft, 10, payLeft - kTextLeft - 5, 20),
                            LabelLook{.font = kit::Font::boldSystemFont(14),
                                      .textColor = kit::Color::darkGrayColor(),
                                      .background = std::nullopt},
                            std::nullopt, content.get());

    imgLabel = UIInitLabel(kit::Rect(kTextLeft, 38, 40, 20), detailLook, std::nullopt, content.get());
    makeBadge(*imgLabel);

    // Measured from the kind badge's frame, so it follows a change of that badge's width: 50 + 40
    // + 10 = 100, which leaves 210 points on a width of 320 and ends level with the fee badge.
    const double depictLeft = imgLabel->frame().maxX() + 10;
    depictLabel = UIInitLabel(kit::Rect(depictLeft, 38, width - kRight - depictLeft, 20), detailLook,
                              std::nullopt, content.get());
    depictLabel->adjustsFontSizeToFitWidth = true;

    payLabel = UIInitLabel(kit::Rect(payLeft, 10, kPayWidth, 20), detailLook, std::nullopt, content.get());
    makeBadge(*payLabel);
}

AuditSubjectCell::~AuditSubjectCell() = default;

}  // namespace mw
