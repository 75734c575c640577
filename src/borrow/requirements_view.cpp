/*
 * Builds a white panel as wide as the main screen with one wrapping label. The label is created by
 * init(), so that has to run before a text is set.
 */
#include "borrow/requirements_view.h"

#include "kit/ui/application.h"
#include "kit/ui/font.h"
#include "screen/main_screen.h"
#include "screen/ui_init_method.h"

namespace mw {

RequirementsView::RequirementsView() : kit::View(kit::Rect(0, 0, mainScreenSize().width, kHeight)) {}

RequirementsView::~RequirementsView() = default;

void RequirementsView::init() {
    backgroundColor = kit::Color::whiteColor();
    // 5 above, 60 of text and 5 below make up kHeight, 70.
    textlabel = UIInitLabel(kit::Rect(10, 5, 285, 60),
                            LabelLook{.font = kit::Font::systemFont(13),
                                      .textColor = kit::Color::lightGrayColor(),
                                      .numberOfLines = 0,
                                      .lineBreak = kit::LineBreak::CharWrapping,
                                      .background = std::nullopt},
                            std::nullopt, this);
}

}  // namespace mw
