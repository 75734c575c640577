#include "invest/borrow_details_cell.h"

#include "common/color_tools.h"

namespace mw {

namespace {

std::shared_ptr<kit::Label> recordLabel(const kit::Rect& frame, const std::string& text) {
    auto label = kit::make<kit::Label>(frame);
    label->font = kit::Font::systemFont(12);
    label->setText(text);
    return label;
}

}  // namespace

BorrowDetailsCell::BorrowDetailsCell(const std::string& reuseIdentifier)
    : kit::TableViewCell(kit::TableViewCellStyle::Default, reuseIdentifier) {
    const auto content = contentView();

    headimgBtn = kit::make<kit::Button>(kit::ButtonType::Custom, kit::Rect(5, 5, 60, 60));
    headimgBtn->backgroundColor = kit::Color::whiteColor();
    headimgBtn->layer.cornerRadius = 30;
    headimgBtn->setBackgroundImage(kit::Image::named("default_head"), kit::ControlState::Normal);
    content->addSubview(headimgBtn);

    attentionBtn = kit::make<kit::Button>(kit::ButtonType::Custom, kit::Rect(5, 70, 60, 18));
    attentionBtn->setTitle("+加关注", kit::ControlState::Normal);
    attentionBtn->backgroundColor = ColorTools::colorWithHexString("#18b15f");
    attentionBtn->setTitleColor(kit::Color::whiteColor(), kit::ControlState::Highlighted);
    attentionBtn->titleLabel()->font = kit::Font::named("Arial-BoldMT", 11);
    attentionBtn->layer.cornerRadius = 3;
    content->addSubview(attentionBtn);

    NameLabel = kit::make<kit::Label>(kit::Rect(80, 5, 65, 40));
    NameLabel->font = kit::Font::named("Arial-BoldMT", 12);
    NameLabel->textColor = kit::Color::rgb(58, 164, 249);
    NameLabel->numberOfLines = 0;
    NameLabel->adjustsFontSizeToFitWidth = true;
    content->addSubview(NameLabel);

    borrowRecordLabel = recordLabel(kit::Rect(80, 35, 190, 30), "贷款记录:");
    content->addSubview(borrowRecordLabel);
    repayRecordLabel = recordLabel(kit::Rect(80, 60, 190, 30), "还款记录:");
    content->addSubview(repayRecordLabel);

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
