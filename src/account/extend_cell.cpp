/*
 * Lays four centred labels edge to edge, each starting where the one before it ends, and
 * overwrites all four texts for each model, so a reused cell keeps nothing from its former row.
 */
#include "account/extend_cell.h"

#include "kit/ui/application.h"
#include "screen/main_screen.h"
#include "screen/theme.h"
#include "screen/ui_init_method.h"
#include "screen/ui_view_frame.h"

namespace mw {

ExtendCell::ExtendCell(kit::TableViewCellStyle style, std::string reuseIdentifier)
    : kit::TableViewCell(style, std::move(reuseIdentifier)) {
    // Taken from the screen, not from the cell, whose own width plays no part in the layout.
    const double width = mainScreenSize().width;
    auto content = contentView();
    const auto column = [&](double x, double columnWidth) {
        return UIInitLabel(kit::Rect(x, 0, columnWidth, 44),
                           LabelLook{.font = kit::Font::systemFont(12),
                                     .textColor = kPageBackground,
                                     .alignment = kit::TextAlignment::Center},
                           std::nullopt, content.get());
    };
    // The level column is 40 points wider than the other three; together they
    // fill the width.
    levelL = column(0, width / 4 + 30);
    // At width 320 the columns start at 0, 110, 180 and 250 and the last ends at 320: what one
    // column gains, the others must give up.
    peopleNumL = column(Frame::right(*levelL), width / 4 - 10);
    monthMoneyL = column(Frame::right(*peopleNumL), width / 4 - 10);
    allMoneyL = column(Frame::right(*monthMoneyL), width / 4 - 10);
}

ExtendCell::~ExtendCell() = default;

void ExtendCell::setCellModel(const ExtendModel& model) {
    levelL->setText(model.level);
    peopleNumL->setText(model.peopleNum);
    monthMoneyL->setText(model.monthMoney);
    allMoneyL->setText(model.allMoney);
}

}  // namespace mw
