/*
 * Shows, steps and hides one progress HUD shared by the application. The shorter forms fill in
 * defaults and end in the seven-argument showHUD, which takes down the HUD still on a view, makes
 * a new one and sets it up. Hiding does not clear the shared pointer, so the last HUD can still be
 * reached until the next show or a reset. The pointer has no lock, so calls belong on one thread.
 */
#include "screen/hud_manager.h"

#include <algorithm>

#include "kit/ui/application.h"
#include "kit/ui/image.h"
#include "kit/ui/image_view.h"
#include "kit/ui/window.h"
#include "screen/application_window.h"

namespace mw {

namespace {

// Gives a reference, so that callers can replace or clear the shared pointer itself.
std::shared_ptr<kit::ProgressHUD>& shared() {
    static std::shared_ptr<kit::ProgressHUD> hud;
    return hud;
}

bool isProgressMode(kit::ProgressHUDMode mode) {
    return mode == kit::ProgressHUDMode::Determinate ||
           mode == kit::ProgressHUDMode::DeterminateHorizontalBar ||
           mode == kit::ProgressHUDMode::AnnularDeterminate;
}

}  // namespace

void HUDManager::showHUDWithMessage(const std::string& message) {
    showHUD(kit::ProgressHUDMode::Indeterminate, nullptr, false, 0, false, message, std::nullopt);
}

void HUDManager::showHUDWithMessage(const std::string& message, const std::shared_ptr<kit::Object>& target) {
    showHUD(kit::ProgressHUDMode::Indeterminate, target, false, 0, false, message, std::nullopt);
}

void HUDManager::showHUD(kit::ProgressHUDMode mode, bool hide, double delay, bool enabled,
                         const std::string& message) {
    showHUD(mode, nullptr, hide, delay, enabled, message, std::nullopt);
}

void HUDManager::showHUD(kit::ProgressHUDMode mode, const std::shared_ptr<kit::Object>& target, bool hide,
                         double delay, bool enabled, const std::string& message) {
    showHUD(mode, target, hide, delay, enabled, message, std::nullopt);
}

void HUDManager::showHUD(kit::ProgressHUDMode mode, const std::shared_ptr<kit::Object>& target, bool hide,
                         double delay, bool enabled, const std::string& message,
                         const std::optional<std::string>& imageName) {
    auto& current = shared();
    // A HUD that has finished hiding is off its view already and is just replaced below; one still
    // fading out is removed here at once.
    if (current && current->superview()) {
        current->removeFromSuperview();
        current.reset();
    }
    // The cast gives null both for a null target and for an object that is not a view, so both end
    // up over the window.
    auto host = std::dynamic_pointer_cast<kit::View>(target);
    if (!host) host = applicationWindow();
    // With no view at all the HUD is still made and shared, only shown nowhere.
    auto hud = kit::ProgressHUD::showHUDAddedTo(host, true);
    current = hud;

    hud->mode = mode;
    if (mode == kit::ProgressHUDMode::CustomView && imageName) {
        hud->setCustomView(kit::make<kit::ImageView>(kit::Image::named(*imageName)));
    }
    hud->labelText = message;
    hud->animationType = kit::ProgressHUDAnimation::Zoom;
    if (isProgressMode(mode)) {
        // The routine steps the HUD it was started for, and the HUD hides as
        // the routine ends.
        std::weak_ptr<kit::ProgressHUD> weak = hud;
        // The weak pointer keeps the routine from holding the HUD alive. Once the HUD is gone the
        // lock fails, and the false answer ends the run.
        hud->showWhileExecuting(
            [weak] {
                auto self = weak.lock();
                return self && stepProgress(*self);
            },
            kProgressInterval, true);
    } else {
        hud->show(true);
    }
    // `enabled` speaks of the views beneath: a HUD that takes touches itself keeps them from
    // getting through, hence the negation.
    hud->userInteractionEnabled = !enabled;
    hud->removeFromSuperViewOnHide = true;
    if (hide) hud->hide(true, delay);
}

void HUDManager::hiddenHUD() {
    if (auto hud = shared()) hud->hide(true);
}

bool HUDManager::stepProgress(kit::ProgressHUD& hud) {
    hud.progress = std::min(1.0, hud.progress + kProgressStep);
    // Twenty steps of 0.05 add up to a hair over or under 1 in binary; the
    // routine takes twenty steps either way.
    return hud.progress < 1.0 - 1e-9;
}

// No HUD answers false, just as a finished one does, so a caller's loop stops in both cases.
bool HUDManager::showProgress() {
    auto hud = shared();
    return hud && stepProgress(*hud);
}

void HUDManager::showSuccessWithTitle(const std::string& title) {
    showHUD(kit::ProgressHUDMode::CustomView, nullptr, true, 1.0, true, title, std::string("check_ok"));
}

std::shared_ptr<kit::ProgressHUD> HUDManager::sharedHUD() {
    return shared();
}

void HUDManager::reset() {
    shared().reset();
}

}  // namespace mw
