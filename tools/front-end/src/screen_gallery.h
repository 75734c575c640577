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
class SideMenuController;
class ViewController;
class Window;
}  // namespace kit

namespace frontend {

// The navigation container showing from `current` (the end of the window's
// presentation chain) down through tabs and the side menu's content, or null.
std::shared_ptr<kit::NavigationController> showingNavigation(std::shared_ptr<kit::ViewController> current);

// How the gallery shows a screen: pushed on the navigation container of the
// tab showing, presented over whatever shows (a screen the client itself
// presents: the login, the unlock on return, the calculator), or made the
// side menu's content at the root of a navigation container of its own, as
// the menu shows its screens (a screen built as a root, whose menu button
// shows the side menu holding it and whose bar is its own up to the top of
// the screen), or, for a screen built as a tab's root that shows its tab bar
// whenever it appears, the same container as the one tab of a tab container
// made the side menu's content, so the screen ends at a tab bar as it expects.
enum class Presentation { Push, Present, MenuContent, TabRoot };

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
    // side menu's content and the selected tab), made the side menu's
    // content when it is built as a root and the side menu shows, or
    // presented over the top screen when it is a modal one or when no
    // navigation container shows (then in a navigation container of its
    // own). What a dismissal still running takes away is passed over: the
    // screen opens on what shows once it has ended. Answers
    //   {"ok": true, "screen", "presentation": "pushed" | "presented" | "menu content",
    //    "drawn": what its own view draws, "shown": what the window draws}
    // or {"ok": false, "error"} for an unknown name, no window, a factory or
    // a screen that throws while it loads, or a screen that would not show.
    kit::Json open(std::string_view name);
    // Takes back the last screen opened that is still up, with whatever the
    // user opened from it: pops it and the screens pushed over it, dismisses
    // it and what it presents, and what covers its container, or gives the
    // side menu back the content it had.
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
        // Made the content of `menu`, in the place of `contentBefore`.
        std::weak_ptr<kit::SideMenuController> menu;
        std::shared_ptr<kit::ViewController> contentBefore;
    };
    // Whether the screen is still where the gallery put it, on the key window.
    static bool isUp(kit::ViewController& controller, const Opened& opened);
    static void takeBack(const std::shared_ptr<kit::ViewController>& controller, const Opened& opened);
    // Whether the controller's top-most container is the key window's root
    // or presented in the chain from it, and is not going away with a
    // dismissal still running.
    static bool onKeyWindow(kit::ViewController& controller);

    std::vector<GalleryEntry> entries_;
    std::vector<Opened> opened_;
};

}  // namespace frontend
