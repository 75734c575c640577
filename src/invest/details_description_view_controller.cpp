#include "invest/details_description_view_controller.h"

#include "kit/ui/application.h"
#include "screen/main_screen.h"

namespace mw {

DetailsDescriptionViewController::~DetailsDescriptionViewController() = default;

void DetailsDescriptionViewController::viewDidLoad() {
    PlainViewController::viewDidLoad();
    initView();
}

void DetailsDescriptionViewController::initView() {
    const double screenWidth = mainScreenSize().width;
    const double height = labelSize.height + 20;
    view()->backgroundColor = kit::Color::whiteColor();
    view()->setFrame(kit::Rect(0, 0, view()->frame().width(), height));
    textlabel = kit::make<kit::Label>(kit::Rect(15, 0, screenWidth - 30, height));
    textlabel->setFont(kit::Font::boldSystemFont(13));
    textlabel->textColor = kit::Color::grayColor();
    textlabel->setNumberOfLines(0);
    textlabel->setLineBreakMode(kit::LineBreak::CharWrapping);
    textlabel->setText(textString);
    view()->addSubview(textlabel);
}

}  // namespace mw
