/*
 * Lays out a fund-flow row as three labels side by side and fills them from a CapitalModel. Each
 * column starts where the one before it ends, so a change to one width moves the columns to its
 * right. createView, reached through init, must run before setCellModel, which writes to the
 * labels without checking them.
 */
#include "account/capital_cell.h"

#include "kit/ui/application.h"
#include "net/reply.h"
#include "screen/main_screen.h"
#include "screen/theme.h"
#include "screen/ui_init_method.h"

namespace mw {

CapitalCell::~CapitalCell() = default;

void CapitalCell::init() {
    createView();
}

void CapitalCell::createView() {
    // The 40 are two side margins of 20. The changes of +30, -10 and -20 to the column widths
    // cancel out: at a width of 320 the columns take about 123.3, 83.3 and 73.3, together 280.
    const double column = (mainScreenSize().width - 40) / 3;
    const kit::Font font = kit::Font::systemFont(14);
    kit::View* const content = contentView().get();
    timeL = UIInitLabel(kit::Rect(20, 0, column + 30, kRowHeight),
                        LabelLook{.font = font, .textColor = kCaptionGrey}, std::nullopt, content);

    const kit::Rect time = timeL->frame();
    projectL = UIInitLabel(kit::Rect(time.maxX(), time.minY(), column - 10, time.height()),
                           LabelLook{.font = font,
                                     .textColor = kCaptionGrey,
                                     .alignment = kit::TextAlignment::Center,
                                     .numberOfLines = 2,
                                     .lineBreak = kit::LineBreak::WordWrapping},
                           std::nullopt, content);

    const kit::Rect project = projectL->frame();
    incomeL = UIInitLabel(
        kit::Rect(project.maxX(), project.minY(), column - 20, time.height()),
        LabelLook{.font = font, .textColor = kAmountOrange, .alignment = kit::TextAlignment::Center},
        std::nullopt, content);
}

void CapitalCell::setCellModel(const CapitalModel& model) {
    timeL->setText(model.time);
    projectL->setText(model.name);
    incomeL->setText(displayText(kit::Value(model.amount)));
}

}  // namespace mw
