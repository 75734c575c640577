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

    UIInitLabel(panel, kit::TextAlignment::Left, std::string("申请条件:"), kit::Font::boldSystemFont(14),
                kit::Color::blackColor(), false, kit::Rect(20, 5, 150, 20));

    applyLabel = UIInitLabel(panel, kit::TextAlignment::Left, applyStr, kit::Font::systemFont(13),
                             kit::Color::lightGrayColor(), false, kit::Rect(20, 25, kConditionsWidth, 0));
    applyLabel->setNumberOfLines(0);
    applyLabel->setLineBreakMode(kit::LineBreak::CharWrapping);
    const double fitted = applyLabel->sizeThatFits(kit::Size{kConditionsWidth, 0}).height;
    applyLabel->setFrame(kit::Rect(20, 25, kConditionsWidth, std::min(fitted, kConditionsMaxHeight)));

    const double amountTop = 25 + kConditionsMaxHeight;
    UIInitLabel(panel, kit::TextAlignment::Left, std::string("借款额度:"), kit::Font::systemFont(13),
                kBorrowRed, false, kit::Rect(20, amountTop, 65, 20));
    amountLabel = UIInitLabel(panel, kit::TextAlignment::Left,
                              kit::format("%@ -- %@ 元", minAmount, maxAmount), kit::Font::systemFont(13),
                              kBorrowRed, false, kit::Rect(85, amountTop, kConditionsWidth - 65, 20));
}

}  // namespace mw
