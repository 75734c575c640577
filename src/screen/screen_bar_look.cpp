#include "screen/screen_bar_look.h"

#include <cmath>
#include <memory>

#include "kit/ui/application.h"
#include "kit/ui/image_view.h"
#include "kit/ui/navigation_bar.h"
#include "kit/ui/navigation_controller.h"
#include "screen/base_navigation_vc.h"
#include "screen/main_screen.h"

namespace mw {

namespace {

// Below this, white status-bar text is not told apart from what lies behind
// it (white on white is 1, on the client's blue bar 2.6).
constexpr double kLeastStatusBarContrast = 2;

double relativeLuminance(const kit::Color& colour) {
    auto linear = [](double value) {
        return value <= 0.03928 ? value / 12.92 : std::pow((value + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * linear(colour.red) + 0.7152 * linear(colour.green) + 0.0722 * linear(colour.blue);
}

// The container whose stack holds `screen` itself; null for a child screen
// inside another, or a screen in no container.
std::shared_ptr<kit::NavigationController> stackOf(const kit::ViewController& screen) {
    return std::dynamic_pointer_cast<kit::NavigationController>(screen.parentViewController());
}

// What lies at a point of the screen, as far as a view tree tells.
struct PaintedBehind {
    std::optional<kit::Color> colour;
    bool picture = false;
};

// The backgrounds and pictures of `view`'s tree at `point` (window
// coordinates), laid over what `found` holds; `alpha` is the ancestors'.
void paintBehind(const kit::View& view, const kit::Point& point, PaintedBehind& found, double alpha = 1) {
    const double shown = alpha * view.alpha;
    if (view.hidden || shown <= 0) return;
    const bool inside = view.convertRect(view.bounds(), nullptr).contains(point);
    if (!inside && view.clipsToBounds) return;
    if (inside && view.backgroundColor) {
        const kit::Color& top = *view.backgroundColor;
        const double a = top.alpha * shown;
        if (a >= 1 || (a > 0 && !found.colour && !found.picture)) {
            found = {top.withAlpha(1), false};
        } else if (a > 0 && found.colour) {
            const kit::Color& below = *found.colour;
            auto mix = [a](double over, double under) { return over * a + under * (1 - a); };
            found.colour = kit::Color{mix(top.red, below.red), mix(top.green, below.green),
                                      mix(top.blue, below.blue), 1};
        }
    }
    const auto* image = dynamic_cast<const kit::ImageView*>(&view);
    if (inside && image && image->currentImage()) found = {std::nullopt, true};
    for (const auto& child : view.subviews()) paintBehind(*child, point, found, shown);
}

}  // namespace

void ScreenBarLook::didAppear(kit::ViewController& screen) {
    const auto parent = screen.parentViewController();
    if (parent && !stackOf(screen)) return;
    // The strip over the status bar goes with the bar the screen left on its container.
    if (auto base = std::dynamic_pointer_cast<BaseNavigationVC>(parent)) base->settleStrip();
    if (const auto behind = behindStatusBar(screen)) {
        auto& application = kit::Application::shared();
        const auto style = statusBarStyleOver(*behind);
        if (application.statusBarStyle() != style) application.setStatusBarStyle(style);
    }
}

kit::StatusBarStyle ScreenBarLook::statusBarStyleOver(const kit::Color& behind) {
    const double white = relativeLuminance(kit::Color::whiteColor());
    const double contrast = (white + 0.05) / (relativeLuminance(behind) + 0.05);
    return contrast >= kLeastStatusBarContrast ? kit::StatusBarStyle::LightContent
                                               : kit::StatusBarStyle::Default;
}

std::optional<kit::Color> ScreenBarLook::behindStatusBar(kit::ViewController& screen) {
    const kit::Point point{mainScreenSize().width / 2, kit::Application::statusBarHeight / 2};
    PaintedBehind found;
    const auto navigation = stackOf(screen);
    const auto bar = navigation ? navigation->navigationBar() : nullptr;
    // A bar at the top of the screen draws behind the status bar, under what
    // the container laid on it there.
    if (bar && !bar->hidden &&
        bar->convertRect(bar->bounds(), nullptr).y() == kit::Application::statusBarHeight) {
        found.colour =
            bar->backgroundColor.value_or(bar->barTintColor.value_or(kit::NavigationBar::plainBarColor()));
        for (const auto& laid : bar->subviews()) paintBehind(*laid, point, found);
    } else if (screen.isViewLoaded()) {
        paintBehind(*screen.view(), point, found);
    }
    return found.picture ? std::nullopt : found.colour;
}

}  // namespace mw
