#pragma once

#include <functional>
#include <memory>
#include <string>

#include "kit/ui/alert_view.h"
#include "kit/ui/view.h"
#include "kit/ui/view_controller.h"

namespace mw {

// Turns the platform's delegate-based alert into three callbacks. The alert
// shows as soon as the wrapper is made (kit::make<RestUIAlertView>(title,
// content)); its buttons are "确定" (index 0, the cancel button, on the left)
// and "取消" (index 1).
//
// The wrapper is the alert's delegate and is held by the view it is put into
// by show(). Without a screen to go into it keeps itself, so the tap is never
// lost. Either way it lets go when the alert is dismissed, by a tap or from
// code.
class RestUIAlertView : public kit::View, public kit::AlertViewDelegate {
  public:
    RestUIAlertView(std::string title, std::string content);
    ~RestUIAlertView() override;

    // Makes and shows the alert.
    void init();

    // Run when "确定" (index 0) is tapped.
    std::function<void()> leftBlock;
    // Run when "取消" (index 1) is tapped.
    std::function<void()> rightBlock;
    // Run after either button's callback.
    std::function<void()> dismissBlock;
    std::shared_ptr<kit::AlertView> alertView;

    // Puts the wrapper, out of sight just below the bottom edge, into the view
    // of the top-most presented screen of the key window.
    void show();
    // The key window's root followed along its presented screens to the end;
    // null without a key window or root.
    static std::shared_ptr<kit::ViewController> appRootViewController();

    void alertViewClickedButtonAtIndex(kit::AlertView& alert, int buttonIndex) override;
    void alertViewDidDismissWithButtonIndex(kit::AlertView& alert, int buttonIndex) override;
    void dismissAlert();

  private:
    std::string title_;
    std::string content_;
    std::shared_ptr<RestUIAlertView> selfHold_;
};

}  // namespace mw
