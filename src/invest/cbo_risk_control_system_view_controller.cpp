/*
 * Shows one block of text, the CBOtextString set by the opener, in a wrapping label built while
 * the view loads.
 */
#include "invest/cbo_risk_control_system_view_controller.h"

#include "screen/ui_init_method.h"

namespace mw {

CBORiskControlSystemViewController::~CBORiskControlSystemViewController() = default;

void CBORiskControlSystemViewController::viewDidLoad() {
    PlainViewController::viewDidLoad();
    initView();
}

void CBORiskControlSystemViewController::initView() {
    view()->backgroundColor = kit::Color::whiteColor();
    view()->setFrame(kit::Rect(0, 0, 1000, 80));
    // The label runs from -5 to 85, 5 points past the 80-point page at both ends, so its middle,
    // 40, is the page's middle.
    textlabel = UIInitLabel(kit::Rect(30, -5, 260, 90),
                            LabelLook{.font = kit::Font::boldSystemFont(13),
                                      .textColor = kit::Color::grayColor(),
                                      .numberOfLines = 0,
                                      .lineBreak = kit::LineBreak::CharWrapping,
                                      .background = std::nullopt},
                            CBOtextString, view().get());
}

}  // namespace mw
