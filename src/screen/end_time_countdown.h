#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "kit/foundation/run_loop.h"
#include "kit/ui/label.h"

namespace mw {

// The countdown to the end of a bid or a transfer auction, shown in a label as
// "%i天%i小时%i分%i秒" and ticking once a second on the main loop.
//
// End and present times are server texts ("yyyy-MM-dd HH:mm:ss") written in
// GMT+0800, so they are read in that zone whatever the device's zone is. The
// seconds left are end − present + the offset; with no present text (or one
// that does not read) the present is the client's clock. An end that does not
// read counts as nothing left.
//
// The end is kept as an instant of the client's clock, and every tick reads
// the clock: time that passes without ticks (the application in the
// background, the loop held up) still counts, so an auction that ended
// meanwhile shows as ended at the next tick.
//
// The label and the screen that owns the countdown are held weakly: the
// countdown stops at its end, or at the first tick after the screen is gone.
// While it runs, the main loop keeps it.
class EndTimeCountdown : public std::enable_shared_from_this<EndTimeCountdown> {
  public:
    static constexpr const char* kPattern = "yyyy-MM-dd HH:mm:ss";
    static constexpr const char* kExpired = "已过期";

    struct Options {
        // Added to end − present.
        double offsetSeconds = 0;
        // Whether the client's clock, when it stands in for the present, is cut
        // to whole seconds.
        bool wholeSecondNow = true;
        // Runs at the end instead of the label reading "已过期".
        std::function<void()> onExpired;
    };

    // Computes the first text (written to `label` when there is one) and, while
    // time is left, ticks once a second. `owner` is the screen the countdown
    // belongs to.
    static std::shared_ptr<EndTimeCountdown> start(std::string_view endText,
                                                   const std::optional<std::string>& presentText,
                                                   const std::shared_ptr<kit::Label>& label,
                                                   std::weak_ptr<const void> owner, Options options);

    ~EndTimeCountdown();

    // Makes `label` the one the ticks write into and shows the current text in it.
    void setLabel(const std::shared_ptr<kit::Label>& label);
    // What the label reads now ("" once an end action has taken its place).
    const std::string& text() const { return text_; }
    // The seconds left (fractions kept; negative once over).
    double time() const { return time_; }
    bool isRunning() const { return !timer_.expired(); }
    void stop();

    // "%i天%i小时%i分%i秒" of a whole number of seconds.
    static std::string remainingText(long long seconds);

  private:
    EndTimeCountdown(std::weak_ptr<const void> owner, Options options);
    // Shows `time_`; at the end stops and shows "已过期" or runs the end action.
    void show();
    void tick();

    std::weak_ptr<const void> owner_;
    std::weak_ptr<kit::Label> label_;
    Options options_;
    // The client's clock when the countdown started, and the seconds left then.
    double startedAt_ = 0;
    double startTime_ = 0;
    double time_ = 0;
    std::string text_;
    // The loop owns a scheduled timer.
    std::weak_ptr<kit::Timer> timer_;
};

}  // namespace mw
