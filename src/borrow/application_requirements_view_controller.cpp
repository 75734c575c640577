/*
 * Builds a fixed-height panel with a product's application conditions and its lending range.
 * viewDidLoad reads the three text members once, so changing them later does not alter the labels.
 * The conditions wrap to as many lines as fit a capped height, and the amount row sits below that
 * cap whatever the text's length.
 */
#include "borrow/application_requirements_view_controller.h"

#include <algorithm>

#include "kit/foundation/format.h"
#include "kit/ui/application.h"
#include "screen/main_screen.h"
#include "screen/theme.h"
#include "screen/ui_init_method.h"

namespace mw {

namespace {

constexpr double kConditionsMaxHeight = 60;
constexpr double kConditionsWidth = 285;

}  // namespace

ApplicationRequirementsViewController::~ApplicationRequirementsViewController() = default;

void ApplicationRequirementsViewController::viewDidLoad() {
    PlainViewController::viewDidLoad();
    auto panel = view();
    panel->setFrame(kit::Rect(0, 0, mainScreenSize().width, kHeight));
    panel->backgroundColor = kit::Color::whiteColor();

    UIInitLabel(kit::Rect(20, 5, 150, 20), LabelLook{.font = kit::Font::boldSystemFont(14)},
                std::string("申请条件:"), panel.get());

    // Created with no height; the real one is known once the text has been measured.
    applyLabel =
        UIInitLabel(kit::Rect(20, 25, kConditionsWidth, 0),
                    LabelLook{.font = kit::Font::systemFont(13), .textColor = kit::Color::lightGrayColor()},
                    applyStr, panel.get());
    applyLabel->setNumberOfLines(0);
    applyLabel->setLineBreakMode(kit::LineBreak::CharWrapping);
    // Measured at the label's fixed width, after line count and break mode are set, since both
    // affect the result.
    const double fitted = applyLabel->sizeThatFits(kit::Size{kConditionsWidth, 0}).height;
    // A text needing 34 points gets 34, one needing 80 is cut to 60.
    applyLabel->setFrame(kit::Rect(20, 25, kConditionsWidth, std::min(fitted, kConditionsMaxHeight)));

    // Uses the cap and not the fitted height, so the row stays at 25 + 60 = 85 and ends at 105,
    // inside the panel's 110.
    const double amountTop = 25 + kConditionsMaxHeight;
    UIInitLabel(kit::Rect(20, amountTop, 65, 20),
                LabelLook{.font = kit::Font::systemFont(13), .textColor = kBorrowRed},
                std::string("借款额度:"), panel.get());
    amountLabel = UIInitLabel(kit::Rect(85, amountTop, kConditionsWidth - 65, 20),
                              LabelLook{.font = kit::Font::systemFont(13), .textColor = kBorrowRed},
                              kit::format("%@ -- %@ 元", minAmount, maxAmount), panel.get());
}

}  // namespace mw
