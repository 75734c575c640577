#include "borrow/requirements_view.h"

#include "kit/ui/application.h"
#include "kit/ui/font.h"
#include "screen/main_screen.h"

namespace mw {

RequirementsView::RequirementsView() : kit::View(kit::Rect(0, 0, mainScreenSize().width, kHeight)) {}

RequirementsView::~RequirementsView() = default;

void RequirementsView::init() {
    backgroundColor = kit::Color::whiteColor();
    textlabel = kit::make<kit::Label>(kit::Rect(10, 5, 285, 60));
    textlabel->setFont(kit::Font::systemFont(13));
    textlabel->textColor = kit::Color::lightGrayColor();
    textlabel->setNumberOfLines(0);
    textlabel->setLineBreakMode(kit::LineBreak::CharWrapping);
    addSubview(textlabel);
}

}  // namespace mw
