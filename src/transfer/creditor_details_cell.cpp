#include "transfer/creditor_details_cell.h"

#include "screen/theme.h"
#include "screen/ui_init_method.h"

namespace mw {

namespace {

// The row's captions, and its counts in the borrowing green.
const LabelLook kCreditorCaptionLook{.font = kit::Font::systemFont(12)};
const LabelLook kCreditorCountLook{.font = kit::Font::systemFont(12), .textColor = kBorrowGreen};

}  // namespace

CreditorDetailsCell::CreditorDetailsCell(kit::TableViewCellStyle style, std::string reuseIdentifier)
    : kit::TableViewCell(style, std::move(reuseIdentifier)) {}

CreditorDetailsCell::~CreditorDetailsCell() = default;

void CreditorDetailsCell::init() {
    // Everything lies on the row itself rather than its content view.
    HeadimgView = kit::make<kit::ImageView>(kit::Rect(5, 5, 60, 60));
    HeadimgView->layer.cornerRadius = 30;
    HeadimgView->clipsToBounds = true;
    HeadimgView->userInteractionEnabled = false;
    addSubview(HeadimgView);

    attentionBtn = UIInitButton(kit::Rect(5, 70, 60, 18),
                                ButtonLook{.highlightedTitleColor = kit::Color::whiteColor(),
                                           .background = kBorrowGreen,
                                           .cornerRadius = 3,
                                           .clipsToBounds = true},
                                std::string(kFollowTitle), this);
    // The face comes after the title: the title keeps the place it was
    // measured for in kit's face, as this button always has.
    attentionBtn->titleLabel()->setFont(arialBold(11));

    // A long name wraps, then shrinks, inside its box instead of reaching the badge.
    NameLabel = UIInitLabel(kit::Rect(80, 5, 65, 40),
                            LabelLook{.font = arialBold(12), .textColor = kLinkBlue, .numberOfLines = 0},
                            std::nullopt, this);
    NameLabel->adjustsFontSizeToFitWidth = true;

    UIInitLabel(kit::Rect(80, 35, 100, 30), kCreditorCaptionLook, std::string("借贷记录:"), this);
    BorrowsucceedLabel = UIInitLabel(kit::Rect(140, 35, 50, 30), kCreditorCountLook, std::nullopt, this);
    UIInitLabel(kit::Rect(155, 35, 100, 30), kCreditorCaptionLook, std::string("次成功,"), this);
    BorrowfailLabel = UIInitLabel(kit::Rect(200, 35, 200, 30), kCreditorCountLook, std::nullopt, this);
    UIInitLabel(kit::Rect(215, 35, 100, 30), kCreditorCaptionLook, std::string("次流标"), this);
    UIInitLabel(kit::Rect(80, 60, 100, 30), kCreditorCaptionLook, std::string("还款记录:"), this);
    repaymentnormalLabel = UIInitLabel(kit::Rect(140, 60, 50, 30), kCreditorCountLook, std::nullopt, this);
    UIInitLabel(kit::Rect(155, 60, 100, 30), kCreditorCaptionLook, std::string("次正常,"), this);
    repaymentabnormalLabel = UIInitLabel(kit::Rect(200, 60, 50, 30), kCreditorCountLook, std::nullopt, this);
    UIInitLabel(kit::Rect(210, 60, 100, 30), kCreditorCaptionLook, std::string("次逾期已还"), this);

    vipView = kit::make<kit::ImageView>(kit::Rect(150, 10, 23, 23));
    vipView->image = kit::Image::named("member_vip");
    addSubview(vipView);
    LevelimgView = kit::make<kit::ImageView>(kit::Rect(180, 10, 20, 20));
    addSubview(LevelimgView);

    ReportBtn = UIInitButton(kit::Rect(215, 5, 30, 30), ButtonLook{}, std::nullopt, this);
    MailBtn = UIInitButton(kit::Rect(250, 5, 30, 30), ButtonLook{}, std::nullopt, this);
}

}  // namespace mw
