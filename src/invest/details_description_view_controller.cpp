/*
 * Shows one block of text in a single multi-line label that fills the page, built once when the
 * view loads, so `textString` and `labelSize` are read at that moment only.
 */
#include "invest/details_description_view_controller.h"

#include "kit/ui/application.h"
#include "screen/main_screen.h"
#include "screen/ui_init_method.h"

namespace mw {

DetailsDescriptionViewController::~DetailsDescriptionViewController() = default;

void DetailsDescriptionViewController::viewDidLoad() {
    PlainViewController::viewDidLoad();
    initView();
}

void DetailsDescriptionViewController::initView() {
    const double screenWidth = mainScreenSize().width;
    // Page and label share this height so neither outgrows the other: a `labelSize` height of 60
    // gives 80 for both.
    const double height = labelSize.height + 20;
    view()->backgroundColor = kit::Color::whiteColor();
    view()->setFrame(kit::Rect(0, 0, view()->frame().width(), height));
    textlabel = UIInitLabel(kit::Rect(15, 0, screenWidth - 30, height),
                            LabelLook{.font = kit::Font::boldSystemFont(13),
                                      .textColor = kit::Color::grayColor(),
                                      .numberOfLines = 0,
                                      .lineBreak = kit::LineBreak::CharWrapping,
                                      .background = std::nullopt},
                            textString, view().get());
}

}  // namespace mw
