#pragma once

#include "kit/ui/color.h"

namespace mw {

// The colours and sizes that the sign-in, sign-up, recovery and security
// forms share.

// The grey border of the form boxes and of the field frames.
inline const kit::Color kFormBorder = kit::Color::rgb(198, 198, 198);

// The boxes' distance from the page's sides and from each other.
inline constexpr double kFormMargin = 15;
// A code box leaves room for the get-code button beside it; the captcha
// field in it leaves room for the captcha picture.
inline constexpr double kFormCodeBoxWidth = 170;
inline constexpr double kFormCaptchaFieldWidth = 120;

// The framed fields and the button under them stand this far in from the
// page's sides.
inline constexpr double kFramedFormSide = 20;

}  // namespace mw
