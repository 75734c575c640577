#pragma once

#include <memory>
#include <string>

#include "kit/ui/button.h"

namespace mw {

// The countdown of an SMS-code button after a code was sent: the button reads
// the seconds left, takes no touches and is dimmed to 0.4; when the time is
// up it reads its end title ("重新获取" unless the caller names another) and
// works again. A countdown keeps itself and its button going until it ends,
// whether or not its screen is still shown. A button runs one countdown at a
// time: starting another while one runs changes nothing.
class CodeCountdown {
  public:
    static constexpr int kSeconds = 120;
    static constexpr int kShortSeconds = 30;
    static constexpr const char* kEndTitle = "重新获取";

    // What a tick shows. Every style ticks at once and then once a second.
    enum class Style {
        // 120 s; the count drops, then shows: 119秒 first, 0秒 last (sign-up, recovery).
        LowerFirst,
        // 120 s; the count shows, then drops: 120秒 first, 1秒 last (card
        // binding, the safe phone, the login password).
        ShowFirst,
        // 30 s; the count shows, then drops, in two digits: 30秒后重新发送
        // first, 01秒后重新发送 last (the deal password, the second safe phone).
        ResendIn30,
    };

    // The seconds a countdown of `style` runs.
    static int secondsOf(Style style);
    // What a button counting in `style` reads with `left` seconds to show.
    static std::string countTitle(Style style, int left);

    // Starts the countdown on `button`; false when one already runs on it.
    // `holder`, when given, is kept alive with the button until the
    // countdown ends (the screen the button sits on). The button reads
    // `endTitle` once the time is up.
    static bool start(const std::shared_ptr<kit::Button>& button, Style style = Style::LowerFirst,
                      std::shared_ptr<const void> holder = nullptr, std::string endTitle = kEndTitle);
    // Whether a countdown runs on `button` now.
    static bool isRunning(const kit::Button& button);
};

}  // namespace mw
