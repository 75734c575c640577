/*
 * Shows a record in two steps: fillCellWithObject stores it and asks for layout, and
 * layoutSubviews then copies its texts into the labels. The labels exist only after init, which
 * therefore has to run before a Member is laid out.
 */
#include "account/member_table_view_cell.h"

#include "account/member.h"
#include "screen/theme.h"
#include "screen/ui_init_method.h"

namespace mw {

MemberTableViewCell::~MemberTableViewCell() = default;

void MemberTableViewCell::init() {
    const auto self = sharedAs<MemberTableViewCell>();
    const double width = bounds().width();
    name = UIInitLabel(kit::Rect(10, 8, 150, 20), LabelLook{.font = arialBold(14)}, std::nullopt, self.get());
    // At a width of 320 the day runs from 150 to 300, ending 20 short of the right edge.
    dateTime = UIInitLabel(kit::Rect(width - 170, 8, 150, 20),
                           LabelLook{.font = arial(12), .alignment = kit::TextAlignment::Right}, std::nullopt,
                           self.get());
    youxiao = UIInitLabel(kit::Rect(10, 40, 50, 20),
                          LabelLook{.font = arial(12),
                                    .textColor = kit::Color::whiteColor(),
                                    .alignment = kit::TextAlignment::Center},
                          std::string(kBadgeText), self.get());
    youxiao->backgroundColor = kBorrowGreen;
}

void MemberTableViewCell::fillCellWithObject(std::any record) {
    object = std::move(record);
    setNeedsLayout();
}

void MemberTableViewCell::layoutSubviews() {
    kit::TableViewCell::layoutSubviews();
    // The pointer form of any_cast gives nullptr for an empty or differently typed record instead
    // of throwing.
    const auto* member = std::any_cast<Member>(&object);
    if (!member) return;
    name->setText(member->name);
    dateTime->setText(member->dateTime);
}

}  // namespace mw
