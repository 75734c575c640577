/*
 * Saves and reapplies snapshots of a shared navigation bar's look. One process-wide list holds the
 * own look of each container, found by its bar, while each ScreenBarLook keeps the look it found
 * on arrival and the one it last showed. A screen in no container's stack passes through all four
 * steps without effect.
 */
#include "common/screen_bar_look.h"

#include <algorithm>
#include <memory>
#include <utility>
#include <vector>

namespace mw {

namespace {

struct RememberedLook {
    // Held weakly, so that a remembered look does not keep a closed container's bar alive.
    std::weak_ptr<kit::NavigationBar> bar;
    BarLook look;
};

// Each call first erases entries whose bar is gone. That can move the others, so a pointer from
// rememberedFor() must not be kept across another call.
std::vector<RememberedLook>& rememberedLooks() {
    static std::vector<RememberedLook> looks;
    std::erase_if(looks, [](const RememberedLook& each) { return each.bar.expired(); });
    return looks;
}

RememberedLook* rememberedFor(const kit::NavigationBar& bar) {
    auto& looks = rememberedLooks();
    const auto found = std::find_if(looks.begin(), looks.end(), [&bar](const RememberedLook& each) {
        return each.bar.lock().get() == &bar;
    });
    return found == looks.end() ? nullptr : &*found;
}

// The container whose stack holds `screen` itself; null for a child screen
// inside another, or a screen in no container.
std::shared_ptr<kit::NavigationController> stackOf(const kit::ViewController& screen) {
    return std::dynamic_pointer_cast<kit::NavigationController>(screen.parentViewController());
}

}  // namespace

BarLook ScreenBarLook::containerLook(kit::NavigationController& navigation) {
    const auto& bar = navigation.navigationBar();
    if (const auto* remembered = rememberedFor(*bar)) return remembered->look;
    rememberContainerLook(navigation);
    return BarLook::of(*bar);
}

void ScreenBarLook::rememberContainerLook(kit::NavigationController& navigation) {
    const auto& bar = navigation.navigationBar();
    if (auto* remembered = rememberedFor(*bar)) {
        remembered->look = BarLook::of(*bar);
        return;
    }
    rememberedLooks().push_back({bar, BarLook::of(*bar)});
}

void ScreenBarLook::start(kit::NavigationController& navigation) {
    started_ = true;
    const auto& bar = navigation.navigationBar();
    // Must be read before the next line overwrites the bar, or under_ would hold the container's
    // look instead of that of the screen below.
    under_ = BarLook::of(*bar);
    containerLook(navigation).applyTo(*bar);
}

void ScreenBarLook::setUp(kit::ViewController& screen) {
    if (auto navigation = stackOf(screen)) start(*navigation);
}

void ScreenBarLook::willAppear(kit::ViewController& screen) {
    auto navigation = stackOf(screen);
    if (!navigation) return;
    // A screen whose view was made before it joined the container starts now.
    if (!started_) {
        // Runs once per screen: a second start would save this screen's own look as the one under
        // it.
        start(*navigation);
    } else if (shown_) {
        shown_->applyTo(*navigation->navigationBar());
    }
}

void ScreenBarLook::didAppear(kit::ViewController& screen) {
    // Taken this late, the snapshot includes what the screen set while it was appearing.
    if (auto navigation = stackOf(screen)) shown_ = BarLook::of(*navigation->navigationBar());
}

void ScreenBarLook::willDisappear(kit::ViewController& screen) {
    auto navigation = stackOf(screen);
    // A screen merely covered by another is not moving from its parent, so the bar is left alone
    // then.
    if (navigation && under_ && screen.isMovingFromParentViewController()) {
        under_->applyTo(*navigation->navigationBar());
    }
}

}  // namespace mw
