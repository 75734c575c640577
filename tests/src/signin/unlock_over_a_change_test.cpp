#include <gtest/gtest.h>

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "funds/withdrawal_view_controller.h"
#include "kit/ui/application.h"
#include "kit/widgets/banner.h"
#include "screen/base_navigation_vc.h"
#include "signin/open_lock_view_controller.h"
#include "src/common/text_entry.h"
#include "src/signin/unlock_fixture.h"
#include "user/user_info.h"

namespace mw {
namespace unlock_over_a_change_test {
namespace {

constexpr const char* kBalance = R"({"error": "-1", "msg": "", "userBalance": 1234.5, "bank": {"card_id": 501,
    "accountName": "王小明", "bank_name": "建设银行", "bankNo": "6217000010123456"}})";

// A signed-in user with a remembered login and gesture code, on the
// withdrawal pushed over a first screen, who has just asked for a
// withdrawal: then the application goes to the background, the unlock is
// put in front, and on return the user unlocks.
class UnlockOverAChangeTest : public testing::UnlockTest {
  protected:
    UnlockOverAChangeTest() {
        auto user = kit::make<UserInfo>();
        user->userId = "1024";
        user->userName = kUserName;
        app->userInfo = user;
        window->setRootViewController(navigation);
        window->makeKeyAndVisible();
    }

    // A new withdrawal screen over the first one.
    void openAnew() {
        navigation->popToRootViewController(false);
        withdrawal = kit::make<WithdrawalViewController>();
        first = transport->count();
        navigation->pushViewController(withdrawal, false);
        drain();
    }
    // The indices of the requests of `operation` sent since the screen opened.
    std::vector<std::size_t> sentOf(const std::string& operation) const {
        std::vector<std::size_t> found;
        for (std::size_t i = first; i < transport->count(); ++i) {
            if (transport->request(i).parameter("OPT") == operation) found.push_back(i);
        }
        return found;
    }
    void respond(std::size_t index, const std::string& body) {
        transport->respond(index, 200, "text/plain", body);
        drain();
    }
    // The balance loaded, 100 typed and "确定" tapped: the withdrawal is out.
    std::size_t withdraw() {
        respond(sentOf("145").at(0), kBalance);
        EXPECT_TRUE(testing::enterText(driver, withdrawal->Withdrawfield, "100"));
        EXPECT_TRUE(driver.tap(withdrawal->sureBtn)) << driver.lastRefusal();
        EXPECT_EQ(sentOf("144").size(), 1u);
        return sentOf("144").at(0);
    }
    // Out to the background and back; the unlock shown in front is drawn on
    // and its login answered.
    void leaveAndUnlock() {
        auto& application = kit::Application::shared();
        application.enterBackground();
        advance(kit::ViewController::transitionDuration);
        application.becomeActive();
        auto container =
            std::dynamic_pointer_cast<kit::NavigationController>(navigation->presentedViewController());
        ASSERT_NE(container, nullptr) << "no unlock in front";
        auto lock = std::dynamic_pointer_cast<OpenLockViewController>(container->topViewController());
        ASSERT_NE(lock, nullptr);
        ASSERT_TRUE(testing::drawGesture(driver, lock->lockView, kGesture)) << driver.lastRefusal();
        advance(0.25);
        ASSERT_EQ(sentOf("1").size(), 1u);
        respond(sentOf("1").at(0), kAccepted);
        advance(kit::ViewController::transitionDuration);
        ASSERT_EQ(navigation->presentedViewController(), nullptr);
        ASSERT_EQ(navigation->topViewController(), withdrawal);
    }

    std::shared_ptr<kit::ViewController> opener = kit::make<kit::ViewController>();
    std::shared_ptr<BaseNavigationVC> navigation = kit::make<BaseNavigationVC>(opener);
    std::shared_ptr<WithdrawalViewController> withdrawal;
    // The first request sent since the screen opened.
    std::size_t first = 0;
};

// The unlock put over the withdrawal does not cancel the withdrawal that is
// out: after the unlock a tap sends no second one, and the server's answer,
// when it comes, is heard.
TEST_F(UnlockOverAChangeTest, AWithdrawalOutGoesOnUnderTheUnlockAndItsAnswerIsHeard) {
    const struct {
        const char* name;
        const char* reply;
        kit::BannerKind banner;
        const char* message;
        // Whether a tap after the answer sends a new withdrawal.
        bool goesAgain;
    } cases[] = {
        {"accepted", R"({"error": "-1", "msg": "提现申请已提交"})", kit::BannerKind::Success,
         "提现申请已提交", false},
        {"refused", R"({"error": "3", "msg": "余额不足"})", kit::BannerKind::Text, "余额不足", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        openAnew();
        const std::size_t out = withdraw();
        leaveAndUnlock();
        if (HasFatalFailure()) return;
        EXPECT_FALSE(transport->wasCancelled(out)) << "the unlock cancelled the withdrawal";
        ASSERT_TRUE(transport->isPending(out));

        ASSERT_TRUE(driver.tap(withdrawal->sureBtn)) << driver.lastRefusal();
        EXPECT_EQ(sentOf("144").size(), 1u) << "a tap while the withdrawal is out";

        kit::Banner::shared()->dismiss();
        respond(out, c.reply);
        EXPECT_TRUE(driver.banner().visible);
        EXPECT_EQ(driver.banner().kind, c.banner);
        EXPECT_EQ(driver.banner().text, c.message);
        if (c.goesAgain) {
            advance(5);
            ASSERT_TRUE(driver.tap(withdrawal->sureBtn)) << driver.lastRefusal();
            EXPECT_EQ(sentOf("144").size(), 2u) << "a tap after the refusal";
        } else {
            EXPECT_EQ(withdrawal->Withdrawfield->text(), "");
            advance(WithdrawalViewController::kCloseDelay);
            EXPECT_EQ(navigation->topViewController(), opener);
            EXPECT_EQ(sentOf("144").size(), 1u);
        }
        advance(5);
    }
}

}  // namespace
}  // namespace unlock_over_a_change_test
}  // namespace mw
