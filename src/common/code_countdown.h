#pragma once

#include <memory>

#include "kit/ui/button.h"

namespace mw {

// The countdown of an SMS-code button after a code was sent: the button reads
// the seconds left and "秒", takes no touches and is dimmed to 0.4; when the
// time is up it reads "重新获取" and works again. A countdown keeps itself
// and its button going until it ends, whether or not its screen is still
// shown. A button runs one countdown at a time: starting another while one
// runs changes nothing.
class CodeCountdown {
  public:
    static constexpr int kSeconds = 120;

    // Starts the countdown on `button`; false when one already runs on it.
    // The first tick comes at once (119 left), then one a second.
    static bool start(const std::shared_ptr<kit::Button>& button);
    // Whether a countdown runs on `button` now.
    static bool isRunning(const kit::Button& button);
};

}  // namespace mw
