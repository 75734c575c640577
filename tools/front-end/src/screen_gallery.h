#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "kit/foundation/json.h"
#include "kit/ui/alert_view.h"

namespace kit {
class NavigationController;
class ViewController;
class Window;
}  // namespace kit

namespace frontend {

// The navigation container showing from `current` (the end of the window's
// presentation chain) down through tabs and the side menu's content, or null.
std::shared_ptr<kit::NavigationController> showingNavigation(std::shared_ptr<kit::ViewController> current);

// How the gallery shows a screen: pushed on the navigation container of the
// tab showing, or presented over whatever shows (a screen the client itself
// presents: the login, the unlock on return, the calculator).
enum class Presentation { Push, Present };

// One screen of the gallery: the class it shows, a short label, and the
// factory that makes it with its demo inputs (for a presented screen, in the
// container the client presents it in).
struct GalleryEntry {
    std::string name;
    std::string label;
    Presentation presentation = Presentation::Push;
    std::function<std::shared_ptr<kit::ViewController>()> make;
};

// The screen gallery beside the phone, for the people who build and review
// the client: it lists the screens registered with it and opens one over the
// current tab. It lives in the front end, not in the client's screens.
class ScreenGallery {
  public:
    // Throws std::invalid_argument for an entry without a name or factory,
    // or with a name already registered.
    void add(GalleryEntry entry);
    const std::vector<GalleryEntry>& entries() const { return entries_; }
    const GalleryEntry* find(std::string_view name) const;
    // [{"name", "label", "modal"}] in the order registered.
    kit::Json list() const;

    // Opens the screen in the key window: pushed on the navigation container
    // of the tab that shows (found through what the window presents, the
    // side menu's content and the selected tab), or presented over the top
    // screen when it is a modal one or when no navigation container shows
    // (then in a navigation container of its own). Answers
    //   {"ok": true, "screen", "presentation": "pushed" | "presented",
    //    "drawn": what its own view draws, "shown": what the window draws}
    // or {"ok": false, "error"} for an unknown name, no window, a factory or
    // a screen that throws while it loads.
    kit::Json open(std::string_view name);
    // Takes back the last screen opened that is still up, with whatever the
    // user opened from it: pops it and the screens pushed over it, or
    // dismisses it and what it presents, and what covers its container.
    // Screens the user closed already are passed over.
    kit::Json closeLast();

    // How many visible views in a view-tree dump (View::dump()) draw
    // something: a background or border that shows, a text, a placeholder,
    // a picture, a control's state or drawing operations.
    static int drawnCount(const kit::Json& dump);

  private:
    struct Opened {
        std::weak_ptr<kit::ViewController> controller;
        std::weak_ptr<kit::NavigationController> navigation;
        // Pushed on `navigation`, else presented.
        bool pushed = false;
        // The alerts up before it opened: those it raised go with it.
        std::vector<std::weak_ptr<kit::AlertView>> alertsBefore;
    };
    // Whether the screen is still where the gallery put it, on the key window.
    static bool isUp(kit::ViewController& controller, const Opened& opened);
    static void takeBack(const std::shared_ptr<kit::ViewController>& controller, const Opened& opened);
    // Whether the controller's top-most container is the key window's root
    // or presented in the chain from it.
    static bool onKeyWindow(kit::ViewController& controller);

    std::vector<GalleryEntry> entries_;
    std::vector<Opened> opened_;
};

}  // namespace frontend
