/*
 * Cuts its own view to a fixed height, draws a thin rule at the top and stacks four labels, each a
 * fixed caption joined with an input string.
 */
#include "account/extension_detail_view_controller.h"

#include "screen/theme.h"
#include "screen/ui_init_method.h"

namespace mw {

ExtensionDetailViewController::~ExtensionDetailViewController() = default;

void ExtensionDetailViewController::viewDidLoad() {
    PlainViewController::viewDidLoad();
    const auto page = view();
    const double width = page->frame().width();
    page->setFrame(kit::Rect(0, 0, width, kHeight));
    page->backgroundColor = kit::Color::whiteColor();
    UIInitView(page, kPageBackground, kit::Rect(0, 0.1, width, 1));

    // The lines start at 8, 38, 68 and 98, so the last ends at 118, 12 points above the bottom
    // edge.
    const auto line = [&](double y, const std::string& text) {
        return UIInitLabel(kit::Rect(10, y, 150, 20), LabelLook{.font = arial(14)}, text, page.get());
    };
    registrationDateLabel = line(8, "注册时间: " + registrationDate);
    loanLabel = line(38, "借款交易额: ￥" + loan);
    manageLabel = line(68, "理财交易额: ￥" + manage);
    bonusLabel = line(98, "CPS奖金: ￥" + bonus);
}

}  // namespace mw
