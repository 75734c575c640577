#include "invest/cbo_risk_control_system_view_controller.h"

namespace mw {

CBORiskControlSystemViewController::~CBORiskControlSystemViewController() = default;

void CBORiskControlSystemViewController::viewDidLoad() {
    PlainViewController::viewDidLoad();
    initView();
}

void CBORiskControlSystemViewController::initView() {
    view()->backgroundColor = kit::Color::whiteColor();
    view()->setFrame(kit::Rect(0, 0, 1000, 80));
    textlabel = kit::make<kit::Label>(kit::Rect(30, -5, 260, 90));
    textlabel->setFont(kit::Font::boldSystemFont(13));
    textlabel->textColor = kit::Color::grayColor();
    textlabel->setNumberOfLines(0);
    textlabel->setLineBreakMode(kit::LineBreak::CharWrapping);
    textlabel->setText(CBOtextString);
    view()->addSubview(textlabel);
}

}  // namespace mw
