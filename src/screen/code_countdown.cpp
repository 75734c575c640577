/*
 * Counts down on a button once a second, blocking its touches and dimming it until the time is up.
 * start() builds a Running record, puts it in one list shared by all countdowns and ticks it once
 * by hand; after that the record's timer calls tick(). The list is the record's lasting owner. The
 * final tick restores the button and queues the record's removal from the list.
 */
#include "screen/code_countdown.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "kit/foundation/format.h"
#include "kit/foundation/run_loop.h"

namespace mw {

namespace {
constexpr double kDimmed = 0.4;

struct Running {
    std::shared_ptr<kit::Button> button;
    // Never read: holding it is what keeps the object alive, and a shared pointer to void still
    // destroys it by its real type.
    std::shared_ptr<const void> holder;
    std::shared_ptr<kit::TimerSource> timer;
    CodeCountdown::Style style = CodeCountdown::Style::LowerFirst;
    std::string endTitle;
    int left = CodeCountdown::kSeconds;
};

// The countdowns under way; each holds its button and timer until it ends.
std::vector<std::shared_ptr<Running>>& running() {
    static std::vector<std::shared_ptr<Running>> all;
    return all;
}

// From 120, LowerFirst drops to 119 and then shows it, while ShowFirst shows 120 and then drops to
// 119. Both fill 120 ticks, and the 121st finds 0 left and ends the countdown.
void tick(const std::shared_ptr<Running>& countdown) {
    kit::Button& button = *countdown->button;
    if (countdown->left > 0) {
        const bool lowerFirst = countdown->style == CodeCountdown::Style::LowerFirst;
        if (lowerFirst) --countdown->left;
        button.setTitle(CodeCountdown::countTitle(countdown->style, countdown->left),
                        kit::ControlState::Normal);
        button.userInteractionEnabled = false;
        button.alpha = kDimmed;
        if (!lowerFirst) --countdown->left;
        return;
    }
    countdown->timer->cancel();
    button.setTitle(countdown->endTitle, kit::ControlState::Normal);
    button.userInteractionEnabled = true;
    button.alpha = 1.0;
    // Let go of the countdown after this tick: its timer is running it now.
    kit::dispatchAfter(0, [countdown] {
        auto& all = running();
        all.erase(std::remove(all.begin(), all.end(), countdown), all.end());
    });
}
}  // namespace

int CodeCountdown::secondsOf(Style style) {
    return style == Style::ResendIn30 ? kShortSeconds : kSeconds;
}

std::string CodeCountdown::countTitle(Style style, int left) {
    // The count is padded to two digits, so 9 reads 09.
    if (style == Style::ResendIn30) return kit::format("%@秒后重新发送", kit::format("%.2d", left % 60));
    return kit::format("%d%@", left, "秒");
}

bool CodeCountdown::start(const std::shared_ptr<kit::Button>& button, Style style,
                          std::shared_ptr<const void> holder, std::string endTitle) {
    if (!button || isRunning(*button)) return false;
    auto countdown = std::make_shared<Running>();
    countdown->button = button;
    countdown->holder = std::move(holder);
    countdown->style = style;
    countdown->endTitle = std::move(endTitle);
    countdown->left = secondsOf(style);
    countdown->timer = std::make_shared<kit::TimerSource>(1.0);
    // The timer belongs to the countdown, which the list keeps: a weak
    // reference keeps the two from holding each other.
    std::weak_ptr<Running> weak = countdown;
    countdown->timer->setEventHandler([weak] {
        if (auto alive = weak.lock()) tick(alive);
    });
    running().push_back(countdown);
    tick(countdown);
    countdown->timer->resume();
    return true;
}

bool CodeCountdown::isRunning(const kit::Button& button) {
    const auto& all = running();
    // An ended countdown stays listed until its queued removal runs, so its timer is asked too; by
    // the button alone, start() would refuse a new countdown in that gap.
    return std::any_of(all.begin(), all.end(), [&](const std::shared_ptr<Running>& countdown) {
        return countdown->button.get() == &button && countdown->timer->isRunning();
    });
}

}  // namespace mw
