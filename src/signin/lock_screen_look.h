#pragma once

#include <memory>

#include "kit/ui/color.h"
#include "kit/ui/geometry.h"
#include "kit/ui/view.h"
#include "signin/gesture_lock_view.h"

namespace mw {

// What every lock screen shares: the pad's placement and look, and the shake
// that marks a wrong drawing.

// The picture the avatar shows until the user's own has loaded.
inline constexpr const char* kLockScreenAvatarPlaceholder = "default_head";

// The orange of the pad's drawn lines and of the hint under the setup pad.
inline const kit::Color kLockScreenOrange = kit::Color::rgb(255, 159, 117);

// The pad's inner area for a screen view of `viewSize`: a 480-point-tall view
// gets its own insets, every other height the general ones.
kit::EdgeInsets lockScreenPadInsets(const kit::Size& viewSize);

// A pad at (0, `top`) of `padSize`, its insets computed from `viewSize`, with
// the lock screens' node images, line look and `delegate`. A negative `top`
// moves the pad, and with it its nodes, up.
std::shared_ptr<GestureLockView> makeLockScreenPad(double top, const kit::Size& padSize,
                                                   const kit::Size& viewSize,
                                                   std::weak_ptr<GestureLockViewDelegate> delegate);

// The shake: the view's layer moves from 10 points right of where it is to 10
// points left and back, three times, 0.06 s a pass. The view itself stays put.
void shakeAnimationForView(kit::View& view);

}  // namespace mw
