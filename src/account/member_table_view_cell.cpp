#include "account/member_table_view_cell.h"

#include "account/member.h"
#include "screen/theme.h"
#include "screen/ui_init_method.h"

namespace mw {

MemberTableViewCell::~MemberTableViewCell() = default;

void MemberTableViewCell::init() {
    const auto self = sharedAs<MemberTableViewCell>();
    const double width = bounds().width();
    name = UIInitLabel(self, kit::TextAlignment::Left, std::nullopt, arialBold(14), kit::Color::blackColor(),
                       false, kit::Rect(10, 8, 150, 20));
    dateTime = UIInitLabel(self, kit::TextAlignment::Right, std::nullopt, arial(12), kit::Color::blackColor(),
                           false, kit::Rect(width - 170, 8, 150, 20));
    youxiao = UIInitLabel(self, kit::TextAlignment::Center, std::string(kBadgeText), arial(12),
                          kit::Color::whiteColor(), false, kit::Rect(10, 40, 50, 20));
    youxiao->backgroundColor = kBorrowGreen;
}

void MemberTableViewCell::fillCellWithObject(std::any record) {
    object = std::move(record);
    setNeedsLayout();
}

void MemberTableViewCell::layoutSubviews() {
    kit::TableViewCell::layoutSubviews();
    const auto* member = std::any_cast<Member>(&object);
    if (!member) return;
    name->setText(member->name);
    dateTime->setText(member->dateTime);
}

}  // namespace mw
