/*
 * Wraps a platform alert so that a tap on a button runs one of the caller's callbacks. init() puts
 * the alert on screen, while show() only settles who keeps the wrapper alive: the top screen's
 * view or, without a screen, the wrapper itself. The callbacks are read at tap time, so they may
 * be set after the alert is already showing.
 */
#include "screen/rest_ui_alert_view.h"

#include <utility>
#include <vector>

#include "kit/ui/application.h"
#include "kit/ui/window.h"

namespace mw {

RestUIAlertView::RestUIAlertView(std::string title, std::string content)
    : title_(std::move(title)), content_(std::move(content)) {}

RestUIAlertView::~RestUIAlertView() = default;

void RestUIAlertView::init() {
    // Weak, because the wrapper already owns the alert through alertView.
    std::weak_ptr<kit::AlertViewDelegate> delegate = sharedAs<RestUIAlertView>();
    alertView = kit::make<kit::AlertView>(title_, content_, delegate, std::string("确定"),
                                          std::vector<std::string>{"取消"});
    alertView->show();
}

std::shared_ptr<kit::ViewController> RestUIAlertView::appRootViewController() {
    auto window = kit::Application::shared().keyWindow();
    if (!window || !window->rootViewController()) return nullptr;
    auto top = window->rootViewController();
    while (auto presented = top->presentedViewController()) top = presented;
    return top;
}

void RestUIAlertView::show() {
    auto top = appRootViewController();
    if (!top) {
        // A reference cycle, broken only by the reset in alertViewDidDismissWithButtonIndex().
        selfHold_ = sharedAs<RestUIAlertView>();
        return;
    }
    auto host = top->view();
    const kit::Size size = alertView ? alertView->frame().size : kit::Size{};
    setFrame(
        kit::Rect((host->frame().width() - size.width) / 2, host->frame().height(), size.width, size.height));
    host->addSubview(sharedAs<kit::View>());
}

void RestUIAlertView::alertViewClickedButtonAtIndex(kit::AlertView&, int buttonIndex) {
    // Keeps the wrapper alive through dismissAlert(), even if a callback drops its last other
    // owner.
    auto keep = sharedAs<RestUIAlertView>();
    if (buttonIndex == 0) {
        if (leftBlock) leftBlock();
    } else if (buttonIndex == 1) {
        if (rightBlock) rightBlock();
    } else {
        return;
    }
    dismissAlert();
}

void RestUIAlertView::alertViewDidDismissWithButtonIndex(kit::AlertView&, int) {
    // Tapped or closed from code, the alert is gone: so is whatever kept the wrapper.
    auto keep = sharedAs<RestUIAlertView>();
    selfHold_.reset();
    removeFromSuperview();
}

void RestUIAlertView::dismissAlert() {
    if (dismissBlock) dismissBlock();
}

}  // namespace mw
