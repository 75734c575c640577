/*
 * Builds a table row from subviews with fixed frames, all added to the content view in the
 * constructor. Only fixed looks, captions and the placeholder picture are set here; the name, the
 * marks and the button actions are left to the code that uses the row. Since nothing adapts to the
 * row's width, moving one frame means checking its neighbours.
 */
#include "invest/borrow_details_cell.h"

#include "screen/theme.h"
#include "screen/ui_init_method.h"

namespace mw {

BorrowDetailsCell::BorrowDetailsCell(const std::string& reuseIdentifier)
    : kit::TableViewCell(kit::TableViewCellStyle::Default, reuseIdentifier) {
    const auto content = contentView();

    headimgBtn = kit::make<kit::Button>(kit::ButtonType::Custom, kit::Rect(5, 5, 60, 60));
    headimgBtn->backgroundColor = kit::Color::whiteColor();
    // Half of the 60 side, which turns the square button into a circle.
    headimgBtn->layer.cornerRadius = 30;
    headimgBtn->setBackgroundImage(kit::Image::named("default_head"), kit::ControlState::Normal);
    content->addSubview(headimgBtn);

    attentionBtn = UIInitButton(
        kit::Rect(5, 70, 60, 18),
        ButtonLook{
            .highlightedTitleColor = kit::Color::whiteColor(), .background = kBorrowGreen, .cornerRadius = 3},
        "+加关注");
    attentionBtn->titleLabel()->setFont(arialBold(11));
    content->addSubview(attentionBtn);

    NameLabel = kit::make<kit::Label>(kit::Rect(80, 5, 65, 40));
    NameLabel->setFont(arialBold(12));
    NameLabel->textColor = kLinkBlue;
    // Zero means no limit on lines, so a long name wraps in the 65 wide label.
    NameLabel->setNumberOfLines(0);
    NameLabel->adjustsFontSizeToFitWidth = true;
    content->addSubview(NameLabel);

    // Shared by both record labels, whose frames overlap by 5 (35 to 65 and 60 to 90); the look
    // gives them no background.
    const LabelLook recordLook{.font = kit::Font::systemFont(12), .background = std::nullopt};
    borrowRecordLabel = UIInitLabel(kit::Rect(80, 35, 190, 30), recordLook, "贷款记录:", content.get());
    repayRecordLabel = UIInitLabel(kit::Rect(80, 60, 190, 30), recordLook, "还款记录:", content.get());

    vipView = kit::make<kit::ImageView>(kit::Rect(180, 10, 20, 20));
    content->addSubview(vipView);
    LevelimgView = kit::make<kit::ImageView>(kit::Rect(220, 10, 20, 20));
    content->addSubview(LevelimgView);

    ReportBtn = kit::make<kit::Button>(kit::ButtonType::Custom, kit::Rect(250, 5, 30, 30));
    content->addSubview(ReportBtn);
    MailBtn = kit::make<kit::Button>(kit::ButtonType::Custom, kit::Rect(280, 5, 30, 30));
    content->addSubview(MailBtn);
}

BorrowDetailsCell::~BorrowDetailsCell() = default;

}  // namespace mw
