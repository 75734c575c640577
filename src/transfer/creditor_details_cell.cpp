#include "transfer/creditor_details_cell.h"

#include "common/color_tools.h"
#include "common/ui_init_method.h"

namespace mw {

namespace {

constexpr const char* kCreditorGreen = "#18b15f";

std::shared_ptr<kit::Label> rowLabel(kit::View& cell, const std::optional<std::string>& text,
                                     const kit::Color& color, const kit::Rect& frame) {
    auto label =
        UIInitLabel(nullptr, kit::TextAlignment::Left, text, kit::Font::systemFont(12), color, false, frame);
    cell.addSubview(label);
    return label;
}

std::shared_ptr<kit::Button> plainButton(kit::View& cell, const kit::Rect& frame) {
    auto button = kit::Button::withType(kit::ButtonType::Custom);
    button->setFrame(frame);
    cell.addSubview(button);
    return button;
}

}  // namespace

CreditorDetailsCell::CreditorDetailsCell(kit::TableViewCellStyle style, std::string reuseIdentifier)
    : kit::TableViewCell(style, std::move(reuseIdentifier)) {}

CreditorDetailsCell::~CreditorDetailsCell() = default;

void CreditorDetailsCell::init() {
    // Everything lies on the row itself rather than its content view.
    kit::View& cell = *this;
    const kit::Color green = ColorTools::colorWithHexString(kCreditorGreen);
    const kit::Color black = kit::Color::blackColor();

    HeadimgView = kit::make<kit::ImageView>(kit::Rect(5, 5, 60, 60));
    HeadimgView->layer.cornerRadius = 30;
    HeadimgView->clipsToBounds = true;
    HeadimgView->userInteractionEnabled = false;
    addSubview(HeadimgView);

    attentionBtn = plainButton(*this, kit::Rect(5, 70, 60, 18));
    attentionBtn->backgroundColor = green;
    attentionBtn->setTitle(std::string(kFollowTitle), kit::ControlState::Normal);
    attentionBtn->setTitleColor(kit::Color::whiteColor(), kit::ControlState::Highlighted);
    attentionBtn->titleLabel()->font = kit::Font::named("Arial-BoldMT", 11);
    attentionBtn->layer.cornerRadius = 3;
    attentionBtn->clipsToBounds = true;

    NameLabel =
        UIInitLabel(nullptr, kit::TextAlignment::Left, std::nullopt, kit::Font::named("Arial-BoldMT", 12),
                    kit::Color::rgb(58, 164, 249), false, kit::Rect(80, 5, 65, 40));
    addSubview(NameLabel);
    // A long name wraps, then shrinks, inside its box instead of reaching the badge.
    NameLabel->numberOfLines = 0;
    NameLabel->adjustsFontSizeToFitWidth = true;

    rowLabel(cell, std::string("借贷记录:"), black, kit::Rect(80, 35, 100, 30));
    BorrowsucceedLabel = rowLabel(cell, std::nullopt, green, kit::Rect(140, 35, 50, 30));
    rowLabel(cell, std::string("次成功,"), black, kit::Rect(155, 35, 100, 30));
    BorrowfailLabel = rowLabel(cell, std::nullopt, green, kit::Rect(200, 35, 200, 30));
    rowLabel(cell, std::string("次流标"), black, kit::Rect(215, 35, 100, 30));
    rowLabel(cell, std::string("还款记录:"), black, kit::Rect(80, 60, 100, 30));
    repaymentnormalLabel = rowLabel(cell, std::nullopt, green, kit::Rect(140, 60, 50, 30));
    rowLabel(cell, std::string("次正常,"), black, kit::Rect(155, 60, 100, 30));
    repaymentabnormalLabel = rowLabel(cell, std::nullopt, green, kit::Rect(200, 60, 50, 30));
    rowLabel(cell, std::string("次逾期已还"), black, kit::Rect(210, 60, 100, 30));

    vipView = kit::make<kit::ImageView>(kit::Rect(150, 10, 23, 23));
    vipView->image = kit::Image::named("member_vip");
    addSubview(vipView);
    LevelimgView = kit::make<kit::ImageView>(kit::Rect(180, 10, 20, 20));
    addSubview(LevelimgView);

    ReportBtn = plainButton(*this, kit::Rect(215, 5, 30, 30));
    MailBtn = plainButton(*this, kit::Rect(250, 5, 30, 30));
}

}  // namespace mw
