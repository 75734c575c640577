#include <gtest/gtest.h>

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "events_fixture.h"
#include "info/rate_increase_cell.h"
#include "info/rate_increase_vc.h"
#include "kit/ui/alert_view.h"
#include "kit/ui/text_field.h"

namespace mw {
namespace one_request_per_tap_test {

using Json = kit::Json;

const Json kRefused = {{"error", "-8"}, {"msg", "该用户不存在"}};

// A screen as the client opens it, and the one action of it that must send
// one request per tap.
struct Action {
    const char* name;
    // Opens the screen and answers what it loads.
    std::function<void()> open;
    // One go of the user at the action, through the alert it raises; a step
    // the screen does not offer ends the go.
    std::function<void()> act;
    const char* operation;
};

class OneRequestPerTapTest : public testing::EventsTestCase {
  protected:
    std::size_t countSent(const Action& action) const {
        std::size_t count = 0;
        for (std::size_t index = 0; index < transport->count(); ++index) {
            if (transport->request(index).parameter("OPT") == action.operation) ++count;
        }
        return count;
    }
    void refuse(const Action& action) {
        for (std::size_t index = transport->count(); index-- > 0;) {
            if (transport->request(index).parameter("OPT") != action.operation ||
                !transport->isPending(index))
                continue;
            respond(index, kRefused);
            return;
        }
        ADD_FAILURE() << action.name << ": no request of the action is out";
    }

    void openCoupons() {
        coupons = kit::make<RateIncreaseVC>();
        showInWindow(coupons);
        Json unused = {
            {"id", 802}, {"user_id", "10086"}, {"end_time", "2026-02-28 23:59:59"}, {"status", "1"}};
        respondLast(
            {{"error", "-1"}, {"msg", ""}, {"rateIncreaseList", Json::array({unused})}, {"total", "1"}});
        coupons->listView->layoutIfNeeded();
    }
    // "赠送" on the first coupon, the recipient typed and "确定".
    void giveFirstCoupon() {
        auto cell =
            std::dynamic_pointer_cast<RateIncreaseCell>(coupons->listView->cellForRowAtIndexPath({0, 0}));
        if (!cell || !driver.tap(cell->optBtn)) return;
        auto alert = driver.topAlert();
        if (!alert) return;
        if (!driver.type(kit::testing::Driver(alert).find<kit::TextField>(), "li_na88")) return;
        driver.tapAlertButton("确定");
        drain();
    }

    std::shared_ptr<RateIncreaseVC> coupons;
};

// Two taps before any answer send one request, and a refused one lets the
// next tap send again.
TEST_F(OneRequestPerTapTest, EachActionSendsOneRequestUntilItIsAnswered) {
    const std::vector<Action> actions{
        {.name = "giving a coupon away",
         .open = [this] { openCoupons(); },
         .act = [this] { giveFirstCoupon(); },
         .operation = "181"},
    };
    for (const Action& action : actions) {
        SCOPED_TRACE(action.name);
        action.open();
        action.act();
        ASSERT_EQ(countSent(action), 1u) << "the first tap; " << driver.lastRefusal();
        action.act();
        EXPECT_EQ(countSent(action), 1u) << "a second tap while the first is out";

        refuse(action);
        const std::size_t before = countSent(action);
        action.act();
        EXPECT_EQ(countSent(action), before + 1) << "a tap after a refusal";
    }
}

}  // namespace one_request_per_tap_test
}  // namespace mw
