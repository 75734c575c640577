/*
 * Fills in FilterPanelController for one panel: it passes up the storage key, the notification
 * name and three fixed groups of choices, then lays out a table with a button bar beneath it.
 */
#include "home/screen_view_one_controller.h"

#include "screen/theme.h"
#include "screen/ui_init_method.h"

namespace mw {

namespace {
constexpr double kNavigationBarBottom = 64;
constexpr double kBottomBarHeight = 44;
}  // namespace

ScreenViewOneController::ScreenViewOneController()
    : FilterPanelController(kScreenListKey, kScreenNotification,
                            {{"利率", "10%以下", "10%-15%", "15%-20%", "20%以上"},
                             {"金额", "1000以下", "1001-5000", "5001-10000", "10001-30000", "30000以上"},
                             {"认购进度", "50%以下", "50%-80%", "80%以上", "满标"}},
                            0) {}

ScreenViewOneController::~ScreenViewOneController() = default;

// Clears timeStr after the base set-up, so extraScreenTexts() yields an empty text until something
// sets it again.
void ScreenViewOneController::initData() {
    FilterPanelController::initData();
    timeStr.clear();
}

void ScreenViewOneController::buildViews(double width, double height) {
    const double m = leftMargin;
    // The table ends where the bar begins: at a height of 667 it is 667 - 44 - 64 = 559 tall and
    // runs from 64 to 623.
    makeTable(
        kit::Rect(m, kNavigationBarBottom, width - m, height - kBottomBarHeight - kNavigationBarBottom));
    tableView->backgroundColor = kit::Color::clear();

    auto bottomBar = UIInitView(view(), kit::Color::whiteColor(),
                                kit::Rect(0, height - kBottomBarHeight, width - m, kBottomBarHeight));
    auto makeButton = [&](const std::string& title, const kit::Color& color, double x) {
        auto button =
            UIInitButton(kit::Rect(x, 3, 90, 25), ButtonLook{.background = color, .cornerRadius = 3}, title,
                         bottomBar.get());
        button->titleLabel()->setFont(arialBold(13));
        return button;
    };
    // At 90 wide each, the buttons keep a gap of 20 whatever m is: m + 128 to m + 148.
    connectButtons(makeButton("清空", kit::Color::grayColor(), m + 38),
                   makeButton("确定", kBorrowGreen, m + 148));
}

}  // namespace mw
