#include "account/capital_cell.h"

#include "common/main_screen.h"
#include "kit/ui/application.h"
#include "net/reply.h"

namespace mw {

namespace {

const kit::Color kColumnGrey = kit::Color::rgb(127, 127, 127);

std::shared_ptr<kit::Label> columnLabel(const kit::Rect& frame, kit::TextAlignment alignment,
                                        const kit::Color& color) {
    auto label = kit::make<kit::Label>(frame);
    label->font = kit::Font::systemFont(14);
    label->textAlignment = alignment;
    label->textColor = color;
    label->backgroundColor = kit::Color::clear();
    return label;
}

}  // namespace

CapitalCell::~CapitalCell() = default;

void CapitalCell::init() {
    createView();
}

void CapitalCell::createView() {
    const double column = (mainScreenSize().width - 40) / 3;
    timeL = columnLabel(kit::Rect(20, 0, column + 30, kRowHeight), kit::TextAlignment::Left, kColumnGrey);
    contentView()->addSubview(timeL);

    const kit::Rect time = timeL->frame();
    projectL = columnLabel(kit::Rect(time.maxX(), time.minY(), column - 10, time.height()),
                           kit::TextAlignment::Center, kColumnGrey);
    projectL->numberOfLines = 2;
    projectL->lineBreakMode = kit::LineBreak::WordWrapping;
    contentView()->addSubview(projectL);

    const kit::Rect project = projectL->frame();
    incomeL = columnLabel(kit::Rect(project.maxX(), project.minY(), column - 20, time.height()),
                          kit::TextAlignment::Center, kit::Color::rgb(255, 142, 93));
    contentView()->addSubview(incomeL);
}

void CapitalCell::setCellModel(const CapitalModel& model) {
    timeL->setText(model.time);
    projectL->setText(model.name);
    incomeL->setText(displayText(kit::Value(model.amount)));
}

}  // namespace mw
