/*
 * Builds the row's two labels and its button in the constructor, leaving the button hidden and
 * without a frame. showApplysubjectsBtn measures the text now in ScoreLabel to place the button,
 * so the text has to be set first and the call repeated when it changes.
 */
#include "borrow/credit_score_rule_cell.h"

#include "kit/ui/application.h"
#include "screen/main_screen.h"
#include "screen/string_size.h"
#include "screen/ui_init_method.h"

namespace mw {

CreditScoreRuleCell::CreditScoreRuleCell(kit::TableViewCellStyle style, std::string reuseIdentifier)
    : kit::TableViewCell(style, std::move(reuseIdentifier)) {
    selectionStyle = kit::TableViewCellSelectionStyle::None;
    const double width = mainScreenSize().width;
    const auto content = contentView();
    nameLabel = UIInitLabel(kit::Rect(0, 8, width, 25),
                            LabelLook{.font = kit::Font::boldSystemFont(14),
                                      .textColor = kit::Color::darkGrayColor(),
                                      .alignment = kit::TextAlignment::Center},
                            std::nullopt, content.get());
    ScoreLabel = UIInitLabel(
        kit::Rect(10, 40, width - 20, 25),
        LabelLook{.font = kit::Font::boldSystemFont(13), .textColor = kit::Color::darkGrayColor()},
        std::nullopt, content.get());
    applysubjectsBtn = kit::Button::withType(kit::ButtonType::System);
    applysubjectsBtn->setTitle(kSubjectsTitle, kit::ControlState::Normal);
    applysubjectsBtn->titleLabel()->setFont(kit::Font::boldSystemFont(12));
    applysubjectsBtn->contentHorizontalAlignment = kit::ContentHorizontalAlignment::Left;
    applysubjectsBtn->hidden = true;
    content->addSubview(applysubjectsBtn);
}

void CreditScoreRuleCell::showApplysubjectsBtn(bool shown) {
    applysubjectsBtn->hidden = !shown;
    // A button being hidden keeps its old frame; it gets a new one the next time it is shown.
    if (!shown) return;
    const kit::Rect text = ScoreLabel->frame();
    const double textWidth = StringSize::widthWithFont(ScoreLabel->text(), ScoreLabel->font(), text.height());
    // For text 150 wide the button starts at x 160, and at y 42.5, which centres its 20 points of
    // height on the label's 25.
    applysubjectsBtn->setFrame(kit::Rect(text.x() + textWidth, text.y() + (text.height() - 20) / 2, 180, 20));
}

CreditScoreRuleCell::~CreditScoreRuleCell() = default;

}  // namespace mw
