/*
 * Turns a live window, its controllers and its views into Json. dumpWindow joins two separate
 * trees: the controller tree, which dumpControllerTree builds by calling itself on what a
 * controller holds, and the view tree, which the views write themselves. Class names come from the
 * C++ type, with kit's plain containers renamed to their UIKit counterparts. Some keys are left
 * out when there is nothing to tell, so a missing key carries meaning.
 */
#include "kit/widgets/view_dump.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>
#include <typeinfo>

#include "kit/ui/navigation_controller.h"
#include "kit/ui/tab_bar_controller.h"
#include "kit/ui/view.h"
#include "kit/ui/view_controller.h"
#include "kit/ui/window.h"
#include "kit/widgets/image_picker_controller.h"
#include "kit/widgets/side_menu_controller.h"

namespace kit {

namespace {

// The cut at '<' must come before the search for the last "::". For kit::Box<mw::Item> the search
// alone would land inside the argument and give "Item>"; cutting first leaves kit::Box, then Box.
// If demangling fails, the raw type name goes through the same cuts.
std::string demangled(const std::type_info& type) {
    int status = 0;
    // __cxa_demangle returns a malloc'd buffer, so it must be released with std::free, not delete.
    std::unique_ptr<char, void (*)(void*)> name(abi::__cxa_demangle(type.name(), nullptr, nullptr, &status),
                                                std::free);
    std::string full = status == 0 && name ? std::string(name.get()) : std::string(type.name());
    if (auto template_ = full.find('<'); template_ != std::string::npos) full.resize(template_);
    if (auto colon = full.rfind("::"); colon != std::string::npos) full = full.substr(colon + 2);
    return full;
}

const char* appearanceName(Appearance appearance) {
    switch (appearance) {
        case Appearance::Disappeared:
            return "disappeared";
        case Appearance::Appearing:
            return "appearing";
        case Appearance::Appeared:
            return "appeared";
        case Appearance::Disappearing:
            return "disappearing";
    }
    return "disappeared";
}

}  // namespace

std::string controllerClassName(const ViewController& controller) {
    // The types are compared exactly, so a subclass of NavigationController falls through and
    // keeps its own name.
    const std::type_info& type = controller.madeType();
    // kit's own classes stand for the platform's.
    if (type == typeid(ViewController)) return "UIViewController";
    if (type == typeid(NavigationController)) return "UINavigationController";
    if (type == typeid(TabBarController)) return "UITabBarController";
    if (type == typeid(ImagePickerController)) return "UIImagePickerController";
    return demangled(type);
}

Json dumpViewTree(const View& view) {
    return view.dump();
}

Json dumpControllerTree(const ViewController& controller) {
    Json out = Json::object();
    out["class"] = controllerClassName(controller);
    if (!controller.title().empty()) out["title"] = controller.title();
    out["appearance"] = appearanceName(controller.appearance());
    // Written only when false: a missing key means the view is loaded.
    if (!controller.isViewLoaded()) out["viewLoaded"] = false;

    // These casts match subclasses too, unlike the exact test in controllerClassName. The generic
    // child list comes last, so a container's children are not listed a second time as "children".
    if (const auto* nav = dynamic_cast<const NavigationController*>(&controller)) {
        Json stack = Json::array();
        for (const auto& child : nav->viewControllers()) stack.push_back(dumpControllerTree(*child));
        out["stack"] = std::move(stack);
        out["navigationBarHidden"] = nav->isNavigationBarHidden();
    } else if (const auto* tabs = dynamic_cast<const TabBarController*>(&controller)) {
        Json list = Json::array();
        for (const auto& child : tabs->viewControllers()) list.push_back(dumpControllerTree(*child));
        out["tabs"] = std::move(list);
        out["selectedIndex"] = tabs->selectedIndex();
    } else if (const auto* menu = dynamic_cast<const SideMenuController*>(&controller)) {
        if (menu->contentViewController())
            out["content"] = dumpControllerTree(*menu->contentViewController());
        if (menu->menuViewController()) out["menu"] = dumpControllerTree(*menu->menuViewController());
        out["menuVisible"] = menu->isMenuVisible();
    } else if (!controller.childViewControllers().empty()) {
        Json children = Json::array();
        for (const auto& child : controller.childViewControllers())
            children.push_back(dumpControllerTree(*child));
        out["children"] = std::move(children);
    }
    // The presentation belongs to the top-most container, so only it reports it.
    if (!controller.parentViewController()) {
        // The chain nests by recursion: when A presents B and B presents C, C appears inside B's
        // entry, provided B has no parent either.
        if (auto presented = controller.presentedViewController())
            out["presented"] = dumpControllerTree(*presented);
    }
    return out;
}

Json dumpWindow(const Window& window) {
    Json out = Json::object();
    // The key is written even without a root controller, holding a default Json.
    out["root"] = window.rootViewController() ? dumpControllerTree(*window.rootViewController()) : Json();
    out["views"] = window.dump();
    return out;
}

}  // namespace kit
