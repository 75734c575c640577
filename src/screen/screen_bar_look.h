#pragma once

#include <optional>

#include "kit/ui/color.h"
#include "kit/ui/view_controller.h"

namespace mw {

// The one rule for the navigation bar the screens of a container share, and
// for the status bar above it.
//
// The bar's look belongs to the container: what a screen sets on it stays in
// force after the screen is closed, for the screens shown after it, until
// another screen sets its own.
//
// The status bar is light, the style the client gives it, wherever its white
// reads on what lies behind it: the strip a container lays over it, the bar
// at the top of the screen, or, where no bar shows, the page. Where it would
// not read, it is dark. A screen settles it once it has appeared, after all
// it sets on showing; a screen inside another leaves it to its parent, and a
// picture behind the status bar leaves it as it is.
//
// The red strip a tab root's container lays over the status bar shows only
// over its white bar (BaseNavigationVC::settleStrip), settled as the screen
// appears, before the status bar's style.
//
// Every screen follows the rule through its base, PlainViewController, which
// calls it from its lifecycle.
class ScreenBarLook {
  public:
    void didAppear(kit::ViewController& screen);

    // The style whose text reads over `behind`: the light one unless its
    // white is too close to it.
    static kit::StatusBarStyle statusBarStyleOver(const kit::Color& behind);
    // The colour that lies behind the status bar while `screen` shows;
    // nothing for a picture, or where nothing of the screen's lies there.
    static std::optional<kit::Color> behindStatusBar(kit::ViewController& screen);
};

}  // namespace mw
