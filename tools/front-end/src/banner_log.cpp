#include "banner_log.h"

#include <iterator>

namespace frontend {

namespace {

bool isBanner(const kit::Json& view) {
    return view.value("class", "") == "Banner";
}

}  // namespace

void BannerLog::note(kit::Json& windows, bool locked) {
    // The banner lies over everything else, a view of the key window itself.
    std::optional<std::string> up;
    if (windows.is_array()) {
        for (const auto& window : windows) {
            const auto subviews = window.find("subviews");
            if (subviews == window.end() || !subviews->is_array()) continue;
            for (const auto& view : *subviews) {
                if (isBanner(view) && view.value("visible", false) && !view.value("hidden", false))
                    up = view.value("text", "");
            }
        }
    }
    if (up && up != up_) {
        shown_.add("text", *up);
        upNumber_ = shown_.count();
    }
    up_ = std::move(up);
    if (!locked) {
        lockedAfter_.reset();
        return;
    }
    // A banner first seen in the turn the lock is first seen in may be the
    // session's, said as it went: it counts as said before the lock.
    if (!lockedAfter_) lockedAfter_ = shown_.count();
    if (up_ && upNumber_ > *lockedAfter_) return;
    if (!windows.is_array()) return;
    for (auto& window : windows) {
        const auto subviews = window.find("subviews");
        if (subviews == window.end() || !subviews->is_array()) continue;
        for (auto view = subviews->begin(); view != subviews->end();) {
            view = isBanner(*view) ? subviews->erase(view) : std::next(view);
        }
    }
}

}  // namespace frontend
