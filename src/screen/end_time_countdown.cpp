#include "screen/end_time_countdown.h"

#include <cmath>

#include "kit/foundation/clock.h"
#include "kit/foundation/date_format.h"
#include "kit/foundation/format.h"

namespace mw {

namespace {
constexpr double kTickInterval = 1.0;

std::optional<double> serverMoment(std::string_view text) {
    return kit::parseDate(text, EndTimeCountdown::kPattern, kit::TimeZone::gmt8());
}
}  // namespace

EndTimeCountdown::EndTimeCountdown(std::weak_ptr<const void> owner, Options options)
    : owner_(std::move(owner)), options_(std::move(options)) {}

EndTimeCountdown::~EndTimeCountdown() {
    if (auto timer = timer_.lock()) timer->invalidate();
}

std::shared_ptr<EndTimeCountdown> EndTimeCountdown::start(std::string_view endText,
                                                          const std::optional<std::string>& presentText,
                                                          const std::shared_ptr<kit::Label>& label,
                                                          std::weak_ptr<const void> owner, Options options) {
    std::shared_ptr<EndTimeCountdown> countdown(new EndTimeCountdown(std::move(owner), std::move(options)));
    countdown->label_ = label;
    const double now = kit::Clock::current().now();
    countdown->startedAt_ = now;
    const std::optional<double> end = serverMoment(endText);
    if (end) {
        std::optional<double> present = presentText ? serverMoment(*presentText) : std::nullopt;
        if (!present) present = countdown->options_.wholeSecondNow ? std::floor(now) : now;
        countdown->time_ = *end - *present + countdown->options_.offsetSeconds;
    }
    countdown->startTime_ = countdown->time_;
    const bool timeLeft = static_cast<long long>(countdown->time_) > 0;
    countdown->show();
    if (timeLeft) {
        // The loop keeps the scheduled timer and the timer the countdown,
        // until it stops; the countdown only reaches its timer, so nothing
        // holds itself once the loop lets go.
        countdown->timer_ =
            kit::Timer::scheduled(kTickInterval, true, [countdown](kit::Timer&) { countdown->tick(); });
    }
    return countdown;
}

void EndTimeCountdown::setLabel(const std::shared_ptr<kit::Label>& label) {
    label_ = label;
    if (label && !text_.empty()) label->setText(text_);
}

void EndTimeCountdown::stop() {
    const auto timer = timer_.lock();
    timer_.reset();
    if (!timer) return;
    // Kept until this call returns: the timer's action may be what holds us.
    const auto self = shared_from_this();
    timer->invalidate();
}

std::string EndTimeCountdown::remainingText(long long seconds) {
    return kit::format("%i天%i小时%i分%i秒", static_cast<int>(seconds / 86400),
                       static_cast<int>(seconds % 86400 / 3600), static_cast<int>(seconds % 3600 / 60),
                       static_cast<int>(seconds % 60));
}

void EndTimeCountdown::tick() {
    if (owner_.expired()) {
        stop();
        return;
    }
    // A timer fires a little late, never early by much: the seconds gone are
    // taken to the nearest whole one, so a late tick does not skip a second.
    const double elapsed = kit::Clock::current().now() - startedAt_;
    time_ = startTime_ - std::round(elapsed / kTickInterval) * kTickInterval;
    show();
}

void EndTimeCountdown::show() {
    const auto seconds = static_cast<long long>(time_);
    if (seconds > 0) {
        text_ = remainingText(seconds);
        if (auto label = label_.lock()) label->setText(text_);
        return;
    }
    stop();
    if (options_.onExpired) {
        text_.clear();
        options_.onExpired();
        return;
    }
    text_ = kExpired;
    if (auto label = label_.lock()) label->setText(text_);
}

}  // namespace mw
