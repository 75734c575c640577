#include "screen_gallery.h"

#include <algorithm>
#include <stdexcept>

#include "kit/ui/application.h"
#include "kit/ui/navigation_controller.h"
#include "kit/ui/screen_lock.h"
#include "kit/ui/tab_bar_controller.h"
#include "kit/ui/view.h"
#include "kit/ui/window.h"
#include "kit/widgets/side_menu_controller.h"
#include "kit/widgets/view_dump.h"
#include "screen/base_navigation_vc.h"

namespace frontend {

namespace {

kit::Json failure(const std::string& error) {
    return {{"ok", false}, {"error", error}};
}

double alphaOf(const kit::Json& color) {
    return color.is_array() && color.size() == 4 && color[3].is_number() ? color[3].get<double>() : 0;
}

bool nonEmptyText(const kit::Json& dump, const char* key) {
    const auto it = dump.find(key);
    return it != dump.end() && it->is_string() && !it->get<std::string>().empty();
}

// The end of the window's presentation chain as it stands once the
// dismissals running on it have ended: a screen opened over one that is
// going away would go with it.
std::shared_ptr<kit::ViewController> stayingTop(const kit::Window& window) {
    auto top = window.rootViewController();
    for (auto next = top ? top->presentedViewController() : nullptr; next && !next->isBeingDismissed();
         next = next->presentedViewController()) {
        top = next;
    }
    return top;
}

}  // namespace

std::shared_ptr<kit::NavigationController> showingNavigation(std::shared_ptr<kit::ViewController> current) {
    while (current) {
        if (auto navigation = std::dynamic_pointer_cast<kit::NavigationController>(current))
            return navigation;
        if (auto tabs = std::dynamic_pointer_cast<kit::TabBarController>(current)) {
            current = tabs->selectedViewController();
        } else if (auto menu = std::dynamic_pointer_cast<kit::SideMenuController>(current)) {
            current = menu->contentViewController();
        } else {
            return nullptr;
        }
    }
    return nullptr;
}

void ScreenGallery::add(GalleryEntry entry) {
    if (entry.name.empty() || !entry.make)
        throw std::invalid_argument("a gallery entry needs a name and a factory");
    if (find(entry.name)) throw std::invalid_argument("the gallery already has " + entry.name);
    entries_.push_back(std::move(entry));
}

const GalleryEntry* ScreenGallery::find(std::string_view name) const {
    for (const auto& entry : entries_) {
        if (entry.name == name) return &entry;
    }
    return nullptr;
}

kit::Json ScreenGallery::list() const {
    kit::Json out = kit::Json::array();
    for (const auto& entry : entries_) {
        out.push_back({{"name", entry.name},
                       {"label", entry.label},
                       {"modal", entry.presentation == Presentation::Present}});
    }
    return out;
}

kit::Json ScreenGallery::open(std::string_view name) {
    const GalleryEntry* entry = find(name);
    if (!entry) return failure("the gallery has no screen " + std::string(name));
    auto window = kit::Application::shared().keyWindow();
    auto top = window ? stayingTop(*window) : nullptr;
    if (!top) return failure("no window shows a screen");
    // A screen opened over a lock would be the locked session's, with its
    // data and signed requests, and a gesture set there would be kept as the
    // owner's: only the lock's own way on opens anything.
    if (kit::ScreenLock::shared().isEngaged()) {
        return failure(
            "the client is locked: the gallery opens nothing until the gesture is drawn or the "
            "password login is done");
    }

    std::vector<std::weak_ptr<kit::AlertView>> alertsBefore;
    for (const auto& alert : kit::AlertView::visibleAlerts()) alertsBefore.push_back(alert);
    try {
        auto screen = entry->make();
        if (!screen) return failure(entry->name + ": the factory made nothing");
        auto navigation = entry->presentation == Presentation::Push ? showingNavigation(top) : nullptr;
        const bool root =
            entry->presentation == Presentation::MenuContent || entry->presentation == Presentation::TabRoot;
        auto menu = root ? std::dynamic_pointer_cast<kit::SideMenuController>(top) : nullptr;
        std::shared_ptr<kit::ViewController> shown = screen;
        const char* presentation = "pushed";
        if (menu) {
            // Opaque, as the menu's containers are, without their brand-red
            // strip: the screen's own bar colour reaches up behind the status bar.
            auto container = kit::make<kit::NavigationController>(screen);
            container->navigationBar()->translucent = false;
            shown = container;
            if (entry->presentation == Presentation::TabRoot) {
                auto tabs = kit::make<kit::TabBarController>();
                tabs->setViewControllers({container});
                shown = tabs;
            }
            auto before = menu->contentViewController();
            menu->setContentViewController(shown);
            if (menu->contentViewController() != shown || !onKeyWindow(*menu)) {
                return failure(entry->name + " was not shown");
            }
            opened_.push_back({shown, {}, false, alertsBefore, menu, std::move(before)});
            kit::Json out = {{"ok", true}, {"screen", entry->name}, {"presentation", "menu content"}};
            out["drawn"] = drawnCount(screen->view()->dump());
            out["shown"] = drawnCount(window->dump());
            return out;
        }
        if (navigation) {
            navigation->pushViewController(screen, true);
            if (navigation->topViewController() != screen || !onKeyWindow(*navigation)) {
                return failure(entry->name + " was not pushed");
            }
        } else {
            // A screen meant for a navigation container gets one of its own.
            if (entry->presentation == Presentation::Push) shown = kit::make<mw::BaseNavigationVC>(screen);
            if (root) shown = kit::make<kit::NavigationController>(screen);
            top->presentViewController(shown, true);
            if (top->presentedViewController() != shown || !onKeyWindow(*shown)) {
                return failure(entry->name + " was not presented");
            }
            presentation = "presented";
        }
        opened_.push_back({shown, navigation, navigation != nullptr, alertsBefore, {}, nullptr});
        kit::Json out = {{"ok", true}, {"screen", entry->name}, {"presentation", presentation}};
        out["drawn"] = drawnCount(screen->view()->dump());
        out["shown"] = drawnCount(window->dump());
        return out;
    } catch (const std::exception& error) {
        return failure(entry->name + " threw: " + error.what());
    }
}

kit::Json ScreenGallery::closeLast() {
    while (!opened_.empty()) {
        const Opened last = opened_.back();
        auto controller = last.controller.lock();
        // One the user closed already (its own back or close button) needs
        // nothing; one still up is taken back even when the user went on
        // from it, or it would stay with nothing left to close it.
        if (!controller || !isUp(*controller, last)) {
            opened_.pop_back();
            continue;
        }
        // A lock come up over the screens the gallery opened: taking one
        // back would take the lock (and the login over it) with it, and show
        // the session's screens to whoever holds the phone. (A lock screen
        // the gallery showed itself locks nothing.)
        if (kit::ScreenLock::shared().isEngaged()) {
            return failure(
                "the client is locked: the gallery closes nothing until the gesture is drawn or the "
                "password login is done");
        }
        opened_.pop_back();
        const std::string name = kit::controllerClassName(*controller);
        // An alert the screen raised (a log-in prompt, say) goes with it.
        for (const auto& alert : kit::AlertView::visibleAlerts()) {
            const bool before =
                std::any_of(last.alertsBefore.begin(), last.alertsBefore.end(),
                            [&](const std::weak_ptr<kit::AlertView>& seen) { return seen.lock() == alert; });
            if (!before) alert->dismissWithClickedButtonIndex(alert->cancelButtonIndex, false);
        }
        // The prompt's answer may have taken the screen away itself.
        if (isUp(*controller, last)) takeBack(controller, last);
        return {{"ok", true}, {"closed", name}};
    }
    return failure("no screen the gallery opened is up");
}

bool ScreenGallery::isUp(kit::ViewController& controller, const Opened& opened) {
    if (auto menu = opened.menu.lock()) {
        return menu->contentViewController().get() == &controller && onKeyWindow(*menu);
    }
    if (opened.pushed) {
        auto navigation = opened.navigation.lock();
        if (!navigation || !onKeyWindow(*navigation)) return false;
        const auto& stack = navigation->viewControllers();
        return std::find(stack.begin(), stack.end(), controller.sharedAs<kit::ViewController>()) !=
               stack.end();
    }
    return controller.presentingViewController() && onKeyWindow(controller);
}

void ScreenGallery::takeBack(const std::shared_ptr<kit::ViewController>& controller, const Opened& opened) {
    if (auto menu = opened.menu.lock()) {
        // What the screen presented goes with it.
        if (controller->presentedViewController()) controller->dismissViewController(false);
        menu->setContentViewController(opened.contentBefore);
        return;
    }
    if (!opened.pushed) {
        // Sent to the presenter, the dismissal takes whatever the screen
        // presented in turn with it.
        controller->presentingViewController()->dismissViewController(true);
        return;
    }
    auto navigation = opened.navigation.lock();
    // Nothing covered the container when the screen was pushed: what covers
    // it now the user opened from the screen.
    auto host = navigation->rootAncestor();
    if (host->presentedViewController()) host->dismissViewController(true);
    const auto& stack = navigation->viewControllers();
    const auto at = std::find(stack.begin(), stack.end(), controller);
    if (at != stack.begin()) navigation->popToViewController(*(at - 1), true);
}

bool ScreenGallery::onKeyWindow(kit::ViewController& controller) {
    auto window = kit::Application::shared().keyWindow();
    if (!window || controller.isBeingDismissed()) return false;
    const auto root = controller.rootAncestor();
    for (auto shown = window->rootViewController(); shown; shown = shown->presentedViewController()) {
        if (shown == root) return true;
    }
    return false;
}

int ScreenGallery::drawnCount(const kit::Json& dump) {
    if (!dump.is_object() || dump.value("hidden", false) || dump.value("alpha", 1.0) <= 0.01) return 0;
    bool draws =
        alphaOf(dump.value("background", kit::Json())) > 0.01 ||
        (dump.value("borderWidth", 0.0) > 0 && alphaOf(dump.value("borderColor", kit::Json())) > 0.01);
    for (const char* key : {"text", "title", "placeholder", "image", "backgroundImage", "url"}) {
        draws = draws || nonEmptyText(dump, key);
    }
    // Controls and widgets draw their state.
    for (const char* key : {"on", "value", "checked", "progress", "components", "date"}) {
        draws = draws || dump.contains(key);
    }
    draws = draws || dump.value("pages", 0) > 0 || dump.value("shown", false) ||
            (dump.contains("drawing") && !dump["drawing"].empty());
    int count = draws ? 1 : 0;
    if (const auto subviews = dump.find("subviews"); subviews != dump.end() && subviews->is_array()) {
        for (const auto& child : *subviews) count += drawnCount(child);
    }
    return count;
}

}  // namespace frontend
