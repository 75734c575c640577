#pragma once

#include <cstdint>
#include <memory>
#include <optional>

#include "kit/ui/button.h"
#include "kit/ui/label.h"
#include "kit/ui/scroll_view.h"
#include "kit/ui/view.h"

namespace mw {

// Twelve month pages side by side, the current month's last: a previous-month
// and a next-month button beside a "%ld年%ld月" caption step the page on show
// one month at a time between the oldest page (eleven months back) and the
// current month, the year changing across January. The monthly statistics
// screens share it.
class MonthPager {
  public:
    static constexpr int kPageCount = 12;
    static constexpr int kPreviousTag = 1;
    static constexpr int kNextTag = 2;
    static constexpr double kSlideDuration = 0.3;

    // Today's month in the device's zone, on the last page.
    MonthPager();
    MonthPager(std::int64_t year, std::int64_t month);

    // The page (from 0) that holds calendar month `month` while `currentMonth`
    // is current: up to the current month, this year's (the current month on
    // page 11); a later month can only be last year's, eleven to one pages
    // back. Nothing for a month outside 1 to 12.
    static std::optional<int> pageOfMonth(std::int64_t month, std::int64_t currentMonth);

    // Lays the two buttons and the caption out on `view`, `width` wide: the
    // buttons 50 × 40 at y 80 five points in from each side, the caption 150
    // wide centred at y 90. The next-month button starts hidden. Both buttons
    // send `action` to `target`, which hands the sender's tag to step().
    template <class T, class M>
    void build(const std::shared_ptr<kit::View>& view, double width, const std::shared_ptr<T>& target,
               M action) {
        buildViews(view, width);
        leftButton->addTarget(target, action, kit::ControlEvent::TouchUpInside);
        rightButton->addTarget(target, action, kit::ControlEvent::TouchUpInside);
    }

    // The scroller the pages lie on, one page per its width; it is moved to
    // the page on show at once, over kSlideDuration.
    void attach(const std::shared_ptr<kit::ScrollView>& pages);

    // One month back (kPreviousTag) or forward (any other tag): the blocked
    // direction's button hides at the ends, the other shows; then the pages
    // slide and the titles follow.
    void step(int tag);
    // The button titles (the neighbouring months) and the caption.
    void update();

    // The calendar year and month on show, and its page counted from 1.
    std::int64_t year = 0;
    std::int64_t monthnum = 0;
    std::int64_t month = kPageCount;
    // The month that was current when the pager was made: replies are placed
    // by it, whatever month is on show when they arrive.
    std::int64_t currentMonth = 0;

    std::shared_ptr<kit::Button> leftButton;
    std::shared_ptr<kit::Button> rightButton;
    std::shared_ptr<kit::Label> caption;

  private:
    void buildViews(const std::shared_ptr<kit::View>& view, double width);
    void slide();

    std::weak_ptr<kit::ScrollView> pages_;
};

}  // namespace mw
