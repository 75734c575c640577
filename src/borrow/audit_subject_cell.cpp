#include "borrow/audit_subject_cell.h"

#include "common/main_screen.h"
#include "kit/ui/application.h"
#include "kit/ui/font.h"

namespace mw {

namespace {

const kit::Color kBadgeGrey = kit::Color::rgb(245, 245, 245);
constexpr double kBoxLeft = 10;
constexpr double kBoxSide = 30;
constexpr double kTextLeft = kBoxLeft + kBoxSide + 10;
constexpr double kRight = 10;
constexpr double kPayWidth = 50;

std::shared_ptr<kit::Label> addSubjectLabel(const std::shared_ptr<kit::View>& parent, const kit::Rect& frame,
                                            double size, const kit::Color& color,
                                            kit::TextAlignment alignment) {
    auto label = kit::make<kit::Label>(frame);
    label->font = kit::Font::boldSystemFont(size);
    label->textColor = color;
    label->textAlignment = alignment;
    parent->addSubview(label);
    return label;
}

void makeBadge(kit::Label& label) {
    label.backgroundColor = kBadgeGrey;
    label.layer.cornerRadius = 3;
    label.layer.masksToBounds = true;
    label.adjustsFontSizeToFitWidth = true;
}

}  // namespace

AuditSubjectCell::AuditSubjectCell(kit::TableViewCellStyle style, std::string reuseIdentifier)
    : kit::TableViewCell(style, std::move(reuseIdentifier)) {
    selectionStyle = kit::TableViewCellSelectionStyle::None;
    const double width = mainScreenSize().width;
    auto content = contentView();

    checkBox = kit::make<kit::CheckBox>(kit::Rect(kBoxLeft, 20, kBoxSide, kBoxSide));
    checkBox->init();
    checkBox->titleLabel()->font = kit::Font::boldSystemFont(13);
    checkBox->titleLabel()->textColor = kit::Color::darkGrayColor();
    content->addSubview(checkBox);

    const double payLeft = width - kRight - kPayWidth;
    nameLabel = addSubjectLabel(content, kit::Rect(kTextLeft, 10, payLeft - kTextLeft - 5, 20), 14,
                                kit::Color::darkGrayColor(), kit::TextAlignment::Left);

    imgLabel = addSubjectLabel(content, kit::Rect(kTextLeft, 38, 40, 20), 12, kit::Color::grayColor(),
                               kit::TextAlignment::Center);
    makeBadge(*imgLabel);

    const double depictLeft = imgLabel->frame().maxX() + 10;
    depictLabel = addSubjectLabel(content, kit::Rect(depictLeft, 38, width - kRight - depictLeft, 20), 12,
                                  kit::Color::grayColor(), kit::TextAlignment::Center);
    depictLabel->adjustsFontSizeToFitWidth = true;

    payLabel = addSubjectLabel(content, kit::Rect(payLeft, 10, kPayWidth, 20), 12, kit::Color::grayColor(),
                               kit::TextAlignment::Center);
    makeBadge(*payLabel);
}

AuditSubjectCell::~AuditSubjectCell() = default;

}  // namespace mw
