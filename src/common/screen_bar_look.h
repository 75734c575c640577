#pragma once

#include <optional>

#include "common/bar_look.h"
#include "kit/ui/navigation_controller.h"
#include "kit/ui/view_controller.h"

namespace mw {

// The one rule for the look of a navigation bar, which all the screens of a
// container share: each screen shows its own look, whatever the screens
// before it did to the bar.
//
// - A screen starts its set-up from the container's own look (setUp, first
//   thing in its viewDidLoad), so what it sets there is all of its look.
// - Every time it shows again, it gets the look it showed before
//   (willAppear, didAppear).
// - When it leaves for good it puts back the look of the screen it came over
//   (willDisappear), for the screens that do not follow the rule.
//
// Every screen follows it through its base, PlainViewController, which calls
// it from those four places. Only a screen that sits in the container's stack
// takes part: a child screen inside another leaves the bar to its parent.
class ScreenBarLook {
  public:
    // The container's own look: what it gave its bar, remembered the first
    // time a screen in it (or the container itself) asks.
    static BarLook containerLook(kit::NavigationController& navigation);
    // Remembers the bar's look now as the container's own; for containers
    // that style their bar before any screen shows.
    static void rememberContainerLook(kit::NavigationController& navigation);

    void setUp(kit::ViewController& screen);
    void willAppear(kit::ViewController& screen);
    void didAppear(kit::ViewController& screen);
    void willDisappear(kit::ViewController& screen);

  private:
    void start(kit::NavigationController& navigation);

    bool started_ = false;
    // The look of the screen this one came over.
    std::optional<BarLook> under_;
    // The look this screen showed when it last appeared.
    std::optional<BarLook> shown_;
};

}  // namespace mw
