/*
 * Gives the lock screens a ready-made gesture pad and the shake for a wrong drawing. The pad's
 * frame and its insets come from separate sizes, so a screen can move or resize the pad without
 * changing how the insets are worked out.
 */
#include "signin/lock_screen_look.h"

#include "kit/ui/image.h"

namespace mw {

namespace {
constexpr double kShortViewHeight = 480;
constexpr double kShakeDistance = 10;
constexpr double kShakePass = 0.06;
constexpr double kShakePasses = 3;
}  // namespace

kit::EdgeInsets lockScreenPadInsets(const kit::Size& viewSize) {
    const double w = viewSize.width;
    const double h = viewSize.height;
    // A 320 by 480 view gets an inner area from x 53 to 267 and y 265 to 470; at 320 by 568 it
    // runs from x 48 to 272 and y 314 to 538.
    if (h == kShortViewHeight) return kit::EdgeInsets{h / 2 + 25, w * 0.15 + 5, 10, w * 0.15 + 5};
    return kit::EdgeInsets{h / 2 + 30, w * 0.15, 30, w * 0.15};
}

std::shared_ptr<GestureLockView> makeLockScreenPad(double top, const kit::Size& padSize,
                                                   const kit::Size& viewSize,
                                                   std::weak_ptr<GestureLockViewDelegate> delegate) {
    auto pad = kit::make<GestureLockView>(kit::Rect(0, top, padSize.width, padSize.height));
    pad->setNormalGestureNodeImage(kit::Image::named("gesture_node_normal.png"));
    pad->setSelectedGestureNodeImage(kit::Image::named("gesture_node_selected.png"));
    pad->lineColor = kLockScreenOrange;
    pad->lineWidth = 4;
    pad->setDelegate(std::move(delegate));
    pad->setContentInsets(lockScreenPadInsets(viewSize));
    pad->layoutIfNeeded();
    return pad;
}

void shakeAnimationForView(kit::View& view) {
    const kit::Point position = view.center();
    kit::BasicAnimation shake;
    shake.keyPath = "position";
    shake.fromValue = {position.x + kShakeDistance, position.y};
    shake.toValue = {position.x - kShakeDistance, position.y};
    shake.duration = kShakePass;
    // Each repeat is one pass out and one back, so the whole shake takes 3 * 2 * 0.06 = 0.36 s.
    shake.autoreverses = true;
    shake.repeatCount = kShakePasses;
    view.addAnimation(shake);
}

}  // namespace mw
