#include "banner_log.h"

namespace frontend {

void BannerLog::note(const kit::Json& windows) {
    // The banner lies over everything else, a view of the key window itself.
    std::optional<std::string> up;
    if (windows.is_array()) {
        for (const auto& window : windows) {
            const auto subviews = window.find("subviews");
            if (subviews == window.end() || !subviews->is_array()) continue;
            for (const auto& view : *subviews) {
                if (view.value("class", "") == "Banner" && view.value("visible", false) &&
                    !view.value("hidden", false))
                    up = view.value("text", "");
            }
        }
    }
    if (up && up != up_) shown_.add("text", *up);
    up_ = std::move(up);
}

}  // namespace frontend
