#pragma once

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "kit/foundation/json.h"
#include "kit/ui/application.h"
#include "kit/ui/color.h"
#include "kit/ui/geometry.h"
#include "kit/ui/navigation_bar.h"
#include "kit/ui/window.h"

namespace frontend::testing {

// The colour the browser page paints at one point of the phone's screen, read
// from the windows' view-tree dumps as the page draws them (tools/front-end/
// web/app.js renderView and drawContent): each visible view's background over
// what lies beneath, at the view's alpha, cut by the views above it that
// clip; a bar without a colour of its own in its plain grey, and a bar at the
// top of the screen behind the status bar too; a grouped table without a
// colour in its grey; a picture as its grey stand-in, marked as a picture.
// Texts and lines are not fills and are left out.
struct Painted {
    // The screen's own black where no view paints.
    kit::Color colour = kit::Color::blackColor();
    // The class of the last view that painted there ("the screen" for none),
    // and whether what it painted is a picture's stand-in.
    std::string by = "the screen";
    bool picture = false;
    // Where that view lies: the index of its window among the windows
    // painted, then of each view in its superview's subviews.
    std::vector<std::size_t> path;
};

class PaintedColour {
  public:
    static double luminance(const kit::Color& colour) {
        auto linear = [](double value) {
            return value <= 0.03928 ? value / 12.92 : std::pow((value + 0.055) / 1.055, 2.4);
        };
        return 0.2126 * linear(colour.red) + 0.7152 * linear(colour.green) + 0.0722 * linear(colour.blue);
    }
    // 1 for the same colour, 21 for black on white.
    static double contrast(const kit::Color& one, const kit::Color& other) {
        const double a = luminance(one);
        const double b = luminance(other);
        return (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05);
    }

    static std::string describe(const kit::Color& colour) {
        auto part = [](double value) { return std::to_string(static_cast<int>(std::lround(value * 255))); };
        return "rgb(" + part(colour.red) + "," + part(colour.green) + "," + part(colour.blue) + ")";
    }

    // The visible windows of the application, in the order the page stacks them.
    static std::vector<std::shared_ptr<kit::Window>> windows() {
        std::vector<std::shared_ptr<kit::Window>> shown;
        for (const auto& window : kit::Application::shared().windows()) {
            if (window && !window->hidden) shown.push_back(window);
        }
        std::stable_sort(shown.begin(), shown.end(),
                         [](const auto& a, const auto& b) { return a->windowLevel < b->windowLevel; });
        return shown;
    }

    // What the page paints at `point` over the visible windows.
    static Painted at(const kit::Point& point) {
        Painted painted;
        std::vector<std::size_t> path;
        const auto shown = windows();
        for (std::size_t index = 0; index < shown.size(); ++index) {
            path = {index};
            paint(shown[index]->dump(), point, {0, 0}, kit::Rect(-1e9, -1e9, 2e9, 2e9), 1.0, path, painted);
        }
        return painted;
    }

    // The path of `view` as Painted::path gives it; empty for a view in no
    // visible window.
    static std::vector<std::size_t> pathOf(const kit::View& view) {
        std::vector<std::size_t> path;
        const kit::View* current = &view;
        for (auto parent = current->superview(); parent; parent = parent->superview()) {
            const auto& siblings = parent->subviews();
            const auto found = std::find_if(siblings.begin(), siblings.end(),
                                            [current](const auto& each) { return each.get() == current; });
            path.insert(path.begin(), static_cast<std::size_t>(found - siblings.begin()));
            current = parent.get();
        }
        const auto shown = windows();
        const auto window = std::find_if(shown.begin(), shown.end(),
                                         [current](const auto& each) { return each.get() == current; });
        if (window == shown.end()) return {};
        path.insert(path.begin(), static_cast<std::size_t>(window - shown.begin()));
        return path;
    }

  private:
    static std::optional<kit::Color> colourOf(const kit::Json& value) {
        if (!value.is_array() || value.size() != 4) return std::nullopt;
        return kit::Color{value[0].get<double>(), value[1].get<double>(), value[2].get<double>(),
                          value[3].get<double>()};
    }

    static void over(Painted& painted, const kit::Color& colour, double alpha, const std::string& by,
                     const std::vector<std::size_t>& path, bool picture = false) {
        const double a = colour.alpha * alpha;
        if (a <= 0) return;
        auto mix = [a](double top, double below) { return top * a + below * (1 - a); };
        painted.colour = {mix(colour.red, painted.colour.red), mix(colour.green, painted.colour.green),
                          mix(colour.blue, painted.colour.blue), 1};
        painted.by = by;
        painted.picture = picture;
        painted.path = path;
    }

    // `origin` is where the superview's bounds origin lies on the screen,
    // `clip` what the views above cut to.
    static void paint(const kit::Json& view, const kit::Point& point, const kit::Point& origin,
                      const kit::Rect& clip, double alpha, std::vector<std::size_t>& path, Painted& painted) {
        if (!view.is_object() || view.value("hidden", false)) return;
        const auto& frame = view["frame"];
        const kit::Rect rect(origin.x + frame[0].get<double>(), origin.y + frame[1].get<double>(),
                             frame[2].get<double>(), frame[3].get<double>());
        const double own = alpha * view.value("alpha", 1.0);
        if (own <= 0) return;
        const std::string cls = view.value("class", "");
        const bool inside = clip.contains(point) && rect.contains(point);
        const auto background = colourOf(view.value("background", kit::Json()));
        if (cls == "UINavigationBar" || cls == "UITabBar") {
            // A bar at the top reaches up behind the status bar.
            const double above = view.value("behindStatusBar", 0.0);
            const kit::Rect drawn(rect.x(), rect.y() - above, rect.width(), rect.height() + above);
            const auto tint = colourOf(view.value("barTintColor", kit::Json()));
            const bool translucent = view.value("translucent", true);
            const kit::Color plain = kit::NavigationBar::plainBarColor().withAlpha(translucent ? 0.85 : 1);
            if (clip.contains(point) && drawn.contains(point)) {
                over(painted, background.value_or(tint.value_or(plain)), own, cls, path);
            }
        } else if (inside && background) {
            over(painted, *background, own, cls, path);
        }
        if (inside) {
            if (!background && cls == "UITableView" && view.value("style", "") == "grouped") {
                over(painted, kit::Color::rgb(239, 239, 244), own, cls, path);
            }
            // A picture's colours are its own: the stand-in's grey says nothing of them.
            if (cls == "UIImageView" && (view.contains("image") || view.contains("picture"))) {
                over(painted, kit::Color::rgb(217, 220, 224), own, cls, path, true);
            }
        }
        kit::Rect inner = clip;
        if (view.value("clips", false) || view.contains("contentOffset")) inner = intersection(clip, rect);
        kit::Point next{rect.x(), rect.y()};
        auto offset = view.find("contentOffset");
        if (offset == view.end()) offset = view.find("boundsOrigin");
        if (offset != view.end()) {
            next.x -= (*offset)[0].get<double>();
            next.y -= (*offset)[1].get<double>();
        }
        if (const auto subviews = view.find("subviews"); subviews != view.end() && subviews->is_array()) {
            for (std::size_t index = 0; index < subviews->size(); ++index) {
                path.push_back(index);
                paint((*subviews)[index], point, next, inner, own, path, painted);
                path.pop_back();
            }
        }
    }

    static kit::Rect intersection(const kit::Rect& a, const kit::Rect& b) {
        const double x = std::max(a.x(), b.x());
        const double y = std::max(a.y(), b.y());
        const double right = std::min(a.maxX(), b.maxX());
        const double bottom = std::min(a.maxY(), b.maxY());
        return kit::Rect(x, y, std::max(0.0, right - x), std::max(0.0, bottom - y));
    }
};

}  // namespace frontend::testing
