/*
 * Turns the live state of the client into one JSON object for the page. The capture lays out and
 * dumps the visible windows from the lowest level up, and each dump goes through the same passes:
 * texts cut, server pages marked, image sizes and text measures gathered into tables the windows
 * share. Alerts, action sheets, focus and the controller tree are added after them. The screen
 * lock is asked along the way, so that views, focus and controllers under an engaged lock stay
 * out. Text measures are the one thing kept between captures; the picture queries take fresh dumps
 * of their own.
 */
#include "screen_state.h"

#include <algorithm>
#include <initializer_list>
#include <memory>
#include <vector>

#include "drawn_text_bound.h"
#include "kit/net/reachability.h"
#include "kit/ui/action_sheet.h"
#include "kit/ui/alert_view.h"
#include "kit/ui/application.h"
#include "kit/ui/image.h"
#include "kit/ui/navigation_controller.h"
#include "kit/ui/screen_lock.h"
#include "kit/ui/search_bar.h"
#include "kit/ui/tab_bar_controller.h"
#include "kit/ui/text_field.h"
#include "kit/ui/text_view.h"
#include "kit/ui/window.h"
#include "kit/widgets/side_menu_controller.h"
#include "kit/widgets/view_dump.h"
#include "net/server_settings.h"
#include "server_pages.h"
#include "text_measures.h"

namespace frontend {

namespace {

const char* stateName(kit::ApplicationState state) {
    switch (state) {
        case kit::ApplicationState::Active:
            return "active";
        case kit::ApplicationState::Inactive:
            return "inactive";
        case kit::ApplicationState::Background:
            return "background";
    }
    // A value that matches no case above reads as active.
    return "active";
}

kit::Json fieldJson(const kit::TextField& field) {
    kit::Json out = field.dump();
    // A field goes out flat: the views inside it are of no use to an alert's list of fields.
    out.erase("subviews");
    return out;
}

// The window as the page draws it. Under a lock, the views of the screens
// under it are left out even while the lock's own is still coming up over
// them: the page holds nothing of the session until the lock lets the
// person in. (Views of no screen, a banner, stay.)
kit::Json windowDump(kit::Window& window) {
    kit::Json dump = window.dump();
    const auto& lock = kit::ScreenLock::shared();
    if (!lock.isEngaged()) return dump;
    kit::Json shown = kit::Json::array();
    for (const auto& subview : window.subviews()) {
        // A subview whose delegate is gone or is not a view controller gives null here, and so is
        // kept.
        const auto screen = std::dynamic_pointer_cast<kit::ViewController>(subview->viewDelegate.lock());
        if (!screen || lock.admits(*screen)) shown.push_back(subview->dump());
    }
    // Only the list of subviews is replaced; the window's own members stay as first dumped.
    dump["subviews"] = std::move(shown);
    return dump;
}

// What of each text the main screen can draw, as it is now.
DrawnTextBound screenBound() {
    // Made anew for each use, so it follows the screen size of the moment.
    return DrawnTextBound(kit::Application::shared().mainScreenSize());
}

// The texts' measures, kept from one capture to the next.
TextMeasures& measures() {
    // Never deleted, so it stays usable until the process ends, whatever else is torn down at
    // exit.
    static TextMeasures* kept = new TextMeasures();
    return *kept;
}

}  // namespace

kit::Json ScreenState::alert(const kit::AlertView& alert) {
    kit::Json out = kit::Json::object();
    out["title"] = alert.title;
    out["message"] = alert.message;
    out["buttons"] = alert.buttonTitles();
    out["cancelButtonIndex"] = alert.cancelButtonIndex;
    kit::Json fields = kit::Json::array();
    for (const auto& field : alertFields(alert)) fields.push_back(fieldJson(*field));
    out["fields"] = std::move(fields);
    // Cut last, once all the members are in the object.
    screenBound().cutModal(out);
    return out;
}

// Takes the alert's direct subviews in their order and leaves out hidden fields. alert() builds
// its "fields" from this same list, so a position there finds the same field here as long as the
// alert's subviews and their hidden flags have not changed.
std::vector<std::shared_ptr<kit::TextField>> ScreenState::alertFields(const kit::AlertView& alert) {
    std::vector<std::shared_ptr<kit::TextField>> fields;
    for (const auto& child : alert.subviews()) {
        auto field = std::dynamic_pointer_cast<kit::TextField>(child);
        if (field && !field->hidden) fields.push_back(std::move(field));
    }
    return fields;
}

kit::Json ScreenState::actionSheet(const kit::ActionSheet& sheet) {
    kit::Json out = kit::Json::object();
    out["title"] = sheet.title;
    out["buttons"] = sheet.buttonTitles();
    out["cancelButtonIndex"] = sheet.cancelButtonIndex;
    out["destructiveButtonIndex"] = sheet.destructiveButtonIndex;
    screenBound().cutModal(out);
    return out;
}

kit::Json ScreenState::focus(const kit::View* responder) {
    // No responder gives a JSON null, not an empty object.
    if (responder == nullptr) return kit::Json();
    kit::Json out = kit::Json::object();
    out["class"] = responder->className();
    if (const auto* field = dynamic_cast<const kit::TextField*>(responder)) {
        out["placeholder"] = field->placeholder;
        out["keyboard"] = kit::toString(field->keyboardType);
        out["returnKey"] = kit::toString(field->returnKeyType);
        out["secure"] = field->secureTextEntry;
        // The field of a search bar types for the bar.
        for (auto parent = field->superview(); parent; parent = parent->superview()) {
            // The walk goes on after a match, so with nested search bars the outermost would be
            // named.
            if (dynamic_cast<const kit::SearchBar*>(parent.get())) out["in"] = parent->className();
        }
    } else if (const auto* textView = dynamic_cast<const kit::TextView*>(responder)) {
        out["placeholder"] = textView->placeholder;
    }
    return out;
}

// Follows the presentation chain to its end first, since what is presented covers the containers
// below it, then goes down through containers to the screen showing. For a tab controller whose
// selected tab is a navigation controller holding A and then B, the answer is B's class. The chain
// is followed from the given controller only, before any container is entered.
std::string ScreenState::visibleScreenClass(const kit::ViewController& controller) {
    const kit::ViewController* current = &controller;
    for (auto presented = current->presentedViewController(); presented;
         presented = presented->presentedViewController()) {
        current = presented.get();
    }
    for (;;) {
        std::shared_ptr<kit::ViewController> next;
        if (const auto* navigation = dynamic_cast<const kit::NavigationController*>(current)) {
            next = navigation->topViewController();
        } else if (const auto* tabs = dynamic_cast<const kit::TabBarController*>(current)) {
            next = tabs->selectedViewController();
        } else if (const auto* menu = dynamic_cast<const kit::SideMenuController*>(current)) {
            // An open side menu counts as the screen showing, in place of the content beside it.
            next = menu->isMenuVisible() ? menu->menuViewController() : menu->contentViewController();
        }
        // Ends at a plain screen, or at a container with nothing in it, which then answers with
        // its own class.
        if (!next) return kit::controllerClassName(*current);
        current = next.get();
    }
}

// Adds measures to the dump in place, view by view, and fills the one font table passed down. The
// texts must be cut before this runs, or the measures would be of text the page never gets.
void ScreenState::addTextWidths(kit::Json& dump, kit::Json& fonts) {
    if (!dump.is_object()) return;
    measures().addTo(dump, fonts);
    if (const auto subviews = dump.find("subviews"); subviews != dump.end() && subviews->is_array()) {
        for (auto& child : *subviews) addTextWidths(child, fonts);
    }
}

void ScreenState::collectImageSizes(const kit::Json& dump, kit::Json& sizes) {
    // A hidden view ends the walk for its whole branch, so pictures used only inside it get no
    // size.
    if (!dump.is_object() || dump.value("hidden", false)) return;
    for (const char* key : {"image", "backgroundImage"}) {
        const auto name = dump.find(key);
        // The table also serves as the record of names already looked up, so a picture used by
        // many views is sized once.
        if (name == dump.end() || !name->is_string() || sizes.contains(name->get<std::string>())) continue;
        // Only resources have a size to look up; a fetched picture is named by its address.
        if (const auto image = kit::Image::named(name->get<std::string>())) {
            sizes[name->get<std::string>()] = kit::Json::array({image->size().width, image->size().height});
        }
    }
    if (const auto subviews = dump.find("subviews"); subviews != dump.end() && subviews->is_array()) {
        for (const auto& child : *subviews) collectImageSizes(child, sizes);
    }
}

// Works from the names the size table holds, so its answer is a subset of that table: those whose
// image comes with a resource file.
kit::Json ScreenState::picturedImages(const kit::Json& sizes) {
    kit::Json names = kit::Json::array();
    for (const auto& [name, size] : sizes.items()) {
        const auto image = kit::Image::named(name);
        if (image && image->resourceFile()) names.push_back(name);
    }
    return names;
}

namespace {

// Whether a view of the dump names the picture `name` by one of `members`.
bool dumpShowsPicture(const kit::Json& dump, std::initializer_list<const char*> members,
                      const std::string& name) {
    if (!dump.is_object()) return false;
    // Unlike the walk that collects sizes, this one does not stop at hidden views: a hidden view
    // naming the picture still counts. One match ends the search.
    for (const char* member : members) {
        const auto named = dump.find(member);
        if (named != dump.end() && named->is_string() && named->get<std::string>() == name) return true;
    }
    const auto subviews = dump.find("subviews");
    if (subviews == dump.end() || !subviews->is_array()) return false;
    return std::any_of(subviews->begin(), subviews->end(),
                       [&](const kit::Json& child) { return dumpShowsPicture(child, members, name); });
}

// Searches dumps made by windowDump, so under an engaged lock a picture on a screen beneath it
// does not count as shown. Each call dumps the visible windows anew until one matches.
bool windowsShowPicture(std::initializer_list<const char*> members, const std::string& name) {
    for (const auto& window : kit::Application::shared().windows()) {
        if (window && !window->hidden && dumpShowsPicture(windowDump(*window), members, name)) return true;
    }
    return false;
}

}  // namespace

// The address is compared whole with the names in the dump, before any cutting or marking that a
// capture does.
bool ScreenState::showsPicture(const std::string& address) {
    return windowsShowPicture({"image", "backgroundImage"}, address);
}

bool ScreenState::showsPictureWithKey(const std::string& key) {
    // An image view names a picture with pixels by its key beside its name.
    return windowsShowPicture({"picture"}, key);
}

// Reads everything in one pass, so the parts of the answer describe the same moment. Laying out a
// window comes before dumping it, and the passes over each dump run in a fixed order, as the later
// ones read what the earlier ones leave.
kit::Json ScreenState::capture() {
    auto& app = kit::Application::shared();
    kit::Json out = kit::Json::object();
    const kit::Size size = app.mainScreenSize();
    out["screen"] = {{"width", size.width}, {"height", size.height}};
    out["statusBar"] = {
        {"hidden", app.isStatusBarHidden()},
        {"style", app.statusBarStyle() == kit::StatusBarStyle::LightContent ? "lightContent" : "default"}};
    out["application"] = {{"state", stateName(app.applicationState())},
                          {"badge", app.applicationIconBadgeNumber()}};
    out["network"] = kit::Reachability::networkAvailable();

    std::vector<std::shared_ptr<kit::Window>> windows;
    for (const auto& window : app.windows()) {
        if (window && !window->hidden) windows.push_back(window);
    }
    // Stable, so windows of equal level keep the application's order: levels 0, 2, 0 come out as
    // the first, the third, then the second.
    std::stable_sort(windows.begin(), windows.end(),
                     [](const auto& a, const auto& b) { return a->windowLevel < b->windowLevel; });
    kit::Json windowDumps = kit::Json::array();
    kit::Json sizes = kit::Json::object();
    kit::Json fonts = kit::Json::object();
    // Read once, so the windows of one capture are all marked against the same address.
    const std::string server = mw::serverBaseAddress();
    for (const auto& window : windows) {
        // The phone lays out what needs it before it draws: the page draws
        // the views where a tap meets them, which lays the window out first.
        window->layoutIfNeeded();
        windowDumps.push_back(windowDump(*window));
        // Only what the screen can draw of a text is handed on, and measured.
        screenBound().cut(windowDumps.back());
        ServerPages::mark(windowDumps.back(), server);
        collectImageSizes(windowDumps.back(), sizes);
        addTextWidths(windowDumps.back(), fonts);
    }
    // Ends the turn only after the last window, so that all windows of a capture share one.
    measures().endTurn();
    out["windows"] = std::move(windowDumps);
    // Must come before the next line, which moves the size table away.
    out["imagePictures"] = picturedImages(sizes);
    out["imageSizes"] = std::move(sizes);
    out["fonts"] = std::move(fonts);

    kit::Json alerts = kit::Json::array();
    for (const auto& shown : kit::AlertView::visibleAlerts()) alerts.push_back(alert(*shown));
    out["alerts"] = std::move(alerts);
    kit::Json sheets = kit::Json::array();
    for (const auto& shown : kit::ActionSheet::visibleSheets()) sheets.push_back(actionSheet(*shown));
    out["actionSheets"] = std::move(sheets);

    const auto& lock = kit::ScreenLock::shared();
    const auto responder = kit::View::currentFirstResponder();
    // Under a lock, a responder the lock does not admit is reported as no focus, so its
    // placeholder and class stay out too.
    out["focus"] = responder && lock.admits(*responder) ? focus(responder.get()) : kit::Json();
    out["locked"] = lock.isEngaged();

    // Without a lock the key window's root is described; with no key window, or a lock that has no
    // screen, there is nothing to describe.
    auto key = app.keyWindow();
    // Under a lock, the screens from the lock's own up.
    const auto shown = lock.isEngaged() ? lock.screen() : key ? key->rootViewController() : nullptr;
    if (shown) {
        out["screenClass"] = visibleScreenClass(*shown);
        out["controllers"] = kit::dumpControllerTree(*shown);
    } else {
        // Both members are still set, as null, so a reader finds the same keys in either case.
        out["screenClass"] = nullptr;
        out["controllers"] = nullptr;
    }
    return out;
}

}  // namespace frontend
