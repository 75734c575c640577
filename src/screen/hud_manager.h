#pragma once

#include <memory>
#include <optional>
#include <string>

#include "kit/foundation/object.h"
#include "kit/widgets/progress_hud.h"

namespace mw {

// The one shared blocking HUD that screens show while a request runs.
// Each show replaces the HUD showing (it vanishes at once); hiddenHUD hides
// the current one, which then leaves its view.
class HUDManager {
  public:
    // Mode 0 over the window, blocking, not hiding by itself.
    static void showHUDWithMessage(const std::string& message);
    // The same over `target` when it is a view, else over the window.
    static void showHUDWithMessage(const std::string& message, const std::shared_ptr<kit::Object>& target);
    static void showHUD(kit::ProgressHUDMode mode, bool hide, double delay, bool enabled,
                        const std::string& message);
    static void showHUD(kit::ProgressHUDMode mode, const std::shared_ptr<kit::Object>& target, bool hide,
                        double delay, bool enabled, const std::string& message);
    // The full operation: a new HUD of `mode` over `target` (a view; anything
    // else means the application's window) with the message; the picture
    // `imageName` as its custom view in mode 4; the progress routine in modes 1
    // to 3; blocking touches unless `enabled`; hiding itself, animated, after
    // `delay` seconds when `hide`.
    static void showHUD(kit::ProgressHUDMode mode, const std::shared_ptr<kit::Object>& target, bool hide,
                        double delay, bool enabled, const std::string& message,
                        const std::optional<std::string>& imageName);
    // Hides the shared HUD, animated; nothing when there is none.
    static void hiddenHUD();
    // One step of the progress routine on the shared HUD: the progress grows
    // by 0.05; answers whether the routine goes on (progress below 1). The
    // routine runs on the main run loop, one step every 50 ms (20 steps).
    static bool showProgress();
    // Mode 4 with "check_ok", over the window, hiding after 1 second, not blocking.
    static void showSuccessWithTitle(const std::string& title);

    // The HUD shown last (hidden or not), or null.
    static std::shared_ptr<kit::ProgressHUD> sharedHUD();
    // Forgets the shared HUD (between tests).
    static void reset();

    static constexpr double kProgressStep = 0.05;
    static constexpr double kProgressInterval = 0.05;

  private:
    static bool stepProgress(kit::ProgressHUD& hud);
};

}  // namespace mw
