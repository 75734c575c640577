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
    nameLabel = UIInitLabel(content, kit::TextAlignment::Center, std::nullopt, kit::Font::boldSystemFont(14),
                            kit::Color::darkGrayColor(), false, kit::Rect(0, 8, width, 25));
    ScoreLabel = UIInitLabel(content, kit::TextAlignment::Left, std::nullopt, kit::Font::boldSystemFont(13),
                             kit::Color::darkGrayColor(), false, kit::Rect(10, 40, width - 20, 25));
    applysubjectsBtn = kit::Button::withType(kit::ButtonType::System);
    applysubjectsBtn->setTitle(kSubjectsTitle, kit::ControlState::Normal);
    applysubjectsBtn->titleLabel()->setFont(kit::Font::boldSystemFont(12));
    applysubjectsBtn->contentHorizontalAlignment = kit::ContentHorizontalAlignment::Left;
    applysubjectsBtn->hidden = true;
    content->addSubview(applysubjectsBtn);
}

void CreditScoreRuleCell::showApplysubjectsBtn(bool shown) {
    applysubjectsBtn->hidden = !shown;
    if (!shown) return;
    const kit::Rect text = ScoreLabel->frame();
    const double textWidth = StringSize::widthWithFont(ScoreLabel->text(), ScoreLabel->font(), text.height());
    applysubjectsBtn->setFrame(kit::Rect(text.x() + textWidth, text.y() + (text.height() - 20) / 2, 180, 20));
}

CreditScoreRuleCell::~CreditScoreRuleCell() = default;

}  // namespace mw
