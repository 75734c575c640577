/*
 * Keeps two counters in step: month is the page on show, counted from 1, and monthnum with year is
 * the calendar month that page stands for. step() moves both, then slide() scrolls the attached
 * pages and update() rewrites the titles. Building the views and attaching the pages may come in
 * either order, since each is tested before use.
 */
#include "screen/month_pager.h"

#include "kit/foundation/clock.h"
#include "kit/foundation/date_format.h"
#include "kit/foundation/format.h"
#include "kit/foundation/json.h"
#include "kit/ui/animation.h"
#include "screen/theme.h"
#include "screen/ui_init_method.h"

namespace mw {

namespace {

std::int64_t todays(const char* pattern) {
    return kit::integerValue(kit::formatDate(kit::Clock::current().now(), pattern, kit::TimeZone::device()));
}

}  // namespace

MonthPager::MonthPager() : MonthPager(todays("yyyy"), todays("M")) {}

MonthPager::MonthPager(std::int64_t year, std::int64_t month)
    : year(year), monthnum(month), currentMonth(month) {}

std::optional<int> MonthPager::pageOfMonth(std::int64_t month, std::int64_t currentMonth) {
    if (month < 1 || month > 12) return std::nullopt;
    // Adding 23 keeps the sum positive, as a C++ remainder takes the sign of its dividend. With
    // March current, March gives 23 % 12 = 11, February 22 % 12 = 10 and April 24 % 12 = 0.
    return static_cast<int>((month - currentMonth + 11 + 12) % 12);
}

void MonthPager::buildViews(const std::shared_ptr<kit::View>& view, double width) {
    const ButtonLook monthLook{
        .font = arialBold(15), .titleColor = kit::Color::blackColor(), .background = kPageBackground};
    leftButton = UIInitButton(kit::Rect(5, 80, 50, 40), monthLook);
    leftButton->tag = kPreviousTag;
    view->addSubview(leftButton);
    rightButton = UIInitButton(kit::Rect(width - 55, 80, 50, 40), monthLook);
    rightButton->tag = kNextTag;
    // The pager starts on page 12, the current month, with no later page to go to.
    rightButton->hidden = true;
    view->addSubview(rightButton);
    caption = UIInitLabel(kit::Rect((width - 150) / 2, 90, 150, 30),
                          LabelLook{.font = arialBold(14), .alignment = kit::TextAlignment::Center},
                          std::nullopt, view.get());
    update();
}

void MonthPager::attach(const std::shared_ptr<kit::ScrollView>& pages) {
    pages_ = pages;
    slide();
}

void MonthPager::step(int tag) {
    if (tag == kPreviousTag) {
        month -= 1;
        monthnum -= 1;
        if (rightButton) rightButton->hidden = false;
        if (month <= 1 && leftButton) leftButton->hidden = true;
        // Only the calendar month wraps: from January on page 5, one step back gives page 4,
        // December of the year before.
        if (monthnum < 1) {
            monthnum = 12;
            year -= 1;
        }
    } else {
        month += 1;
        monthnum += 1;
        if (leftButton) leftButton->hidden = false;
        if (month > 11 && rightButton) rightButton->hidden = true;
        if (monthnum > 12) {
            monthnum = 1;
            year += 1;
        }
    }
    slide();
    update();
}

void MonthPager::update() {
    if (rightButton)
        rightButton->setTitle(
            monthnum >= 12 ? std::string("1月") : kit::format("%ld月", static_cast<long>(monthnum + 1)),
            kit::ControlState::Normal);
    if (leftButton)
        leftButton->setTitle(
            monthnum <= 1 ? std::string("12月") : kit::format("%ld月", static_cast<long>(monthnum - 1)),
            kit::ControlState::Normal);
    if (caption)
        caption->setText(kit::format("%ld年%ld月", static_cast<long>(year), static_cast<long>(monthnum)));
}

void MonthPager::slide() {
    // The animation block holds the scroller weakly and the offset by value, so it neither needs
    // the pager nor keeps the pages alive.
    const std::weak_ptr<kit::ScrollView> weak = pages_;
    // Page 1 lies at offset 0, so page 12 at width 320 scrolls to 3520.
    const double offset = static_cast<double>(month - 1);
    kit::animate(kSlideDuration, [weak, offset] {
        if (auto pages = weak.lock())
            pages->setContentOffset(kit::Point{offset * pages->bounds().width(), 0});
    });
}

}  // namespace mw
