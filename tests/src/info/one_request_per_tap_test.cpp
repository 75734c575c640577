#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "info/rate_increase_cell.h"
#include "info/rate_increase_vc.h"
#include "kit/testing/driver.h"
#include "kit/ui/alert_view.h"
#include "kit/ui/text_field.h"
#include "src/common/one_request_per_tap_fixture.h"

namespace mw {
namespace one_request_per_tap_test {
namespace {

using Json = kit::Json;

class OneRequestPerTapTest : public testing::OneRequestPerTapFixture<OneRequestPerTapTest> {
  public:
    OneRequestPerTapTest() { refusedReply = {{"error", "-8"}, {"msg", "该用户不存在"}}; }

    // "赠送" on the first coupon, the recipient typed and "确定".
    bool giveFirstCoupon() {
        auto cell = std::dynamic_pointer_cast<RateIncreaseCell>(
            screenAs<RateIncreaseVC>()->listView->cellForRowAtIndexPath({0, 0}));
        if (!cell || !driver.tap(cell->optBtn)) return false;
        auto alert = driver.topAlert();
        if (!alert) return true;
        if (!driver.type(kit::testing::Driver(alert).find<kit::TextField>(), "li_na88")) return false;
        const bool given = driver.tapAlertButton("确定");
        drain();
        return given;
    }
};

const Json kUnusedCoupon = {
    {"id", 802}, {"user_id", "10086"}, {"end_time", "2026-02-28 23:59:59"}, {"status", "1"}};

const OneRequestPerTapTest::Screen kScreens[] = {
    {.name = "giving a coupon away",
     .make = [] { return kit::make<RateIncreaseVC>(); },
     .shown = testing::Shown::Root,
     .loads = {{RateIncreaseVC::kListOperation,
                {{"error", "-1"},
                 {"msg", ""},
                 {"rateIncreaseList", Json::array({kUnusedCoupon})},
                 {"total", "1"}}}},
     .fill = [](auto& t) { t.template screenAs<RateIncreaseVC>()->listView->layoutIfNeeded(); },
     .tap = [](auto& t) { return t.giveFirstCoupon(); },
     .operations = {RateIncreaseVC::kGiveOperation},
     .readsBack = {RateIncreaseVC::kListOperation}},
};

// Two taps before any answer send one request, and a refused one lets the
// next tap send again.
TEST_F(OneRequestPerTapTest, EachActionSendsOneRequestUntilItIsAnswered) {
    for (const auto& screen : kScreens) expectOneRequestPerTap(screen, {.firstTapSendsOne = true});
}

// Its reply lost, covered, timed out or cut off after the server acted: the
// action stays shut until the screen has read its state back.
TEST_F(OneRequestPerTapTest, ALostReplyKeepsTheActionShutUntilTheStateIsReadBack) {
    for (const auto& screen : kScreens) expectLostReplyKeepsTheActionShut(screen);
}

}  // namespace
}  // namespace one_request_per_tap_test
}  // namespace mw
