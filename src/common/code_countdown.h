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

    // What a tick shows. Both styles tick at once and then once a second, and
    // read "重新获取" after kSeconds.
    enum class Style {
        // The count drops, then shows: 119秒 first, 0秒 last (sign-up, recovery).
        LowerFirst,
        // The count shows, then drops: 120秒 first, 1秒 last (card binding).
        ShowFirst,
    };

    // Starts the countdown on `button`; false when one already runs on it.
    // `holder`, when given, is kept alive with the button until the
    // countdown ends (the screen the button sits on).
    static bool start(const std::shared_ptr<kit::Button>& button, Style style = Style::LowerFirst,
                      std::shared_ptr<const void> holder = nullptr);
    // Whether a countdown runs on `button` now.
    static bool isRunning(const kit::Button& button);
};

}  // namespace mw
