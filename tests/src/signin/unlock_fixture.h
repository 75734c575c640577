#pragma once

#include <gtest/gtest.h>

#include <any>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/app_delegate.h"
#include "app/tab_view_controller.h"
#include "kit/foundation/notification_center.h"
#include "kit/foundation/user_defaults.h"
#include "kit/testing/driver.h"
#include "kit/ui/application.h"
#include "kit/ui/label.h"
#include "kit/ui/navigation_controller.h"
#include "kit/ui/window.h"
#include "screen/base_navigation_vc.h"
#include "signin/other_login_view_controller.h"
#include "src/net/net_fixture.h"
#include "src/signin/gesture_strokes.h"
#include "user/app_default_util.h"

namespace mw::testing {

using Text = std::optional<std::string>;
using Tags = std::vector<int>;

// The remembered login and gesture code an unlock works from, a window with
// an application delegate to hold the user, and readers for what the unlock
// shows, sends and opens.
class UnlockTest : public NetTestCase {
  protected:
    static constexpr const char* kUserName = "lender01";
    static constexpr const char* kAccount = "13800138000";
    static constexpr const char* kAvatar = "http://cdn.test/upload/h/7.png";
    // The stored gesture: a "Z" across the pad.
    static inline const Tags kGesture{0, 1, 2, 4, 6, 7, 8};

    static constexpr const char* kAccepted = R"({
        "error": "-1", "msg": "登录成功", "username": "lender01_server", "headImg": "/upload/h/7.png",
        "creditRating": "http://cdn.test/AA.png", "creditLimit": "5000.00", "vipStatus": "0", "id": "1024",
        "accountAmount": "12345678.91", "availableBalance": "0.12", "hasEmail": "1", "hasMobile": "0",
        "mobile": "13800138000", "realName": "王小明", "idcard": "110101199003074514"})";

    UnlockTest() {
        TabViewController::resetShared();
        kit::Application::shared().reset();
        kit::Application::shared().setDelegate(app);
        app->setWindow(window);
        serveTime(R"({"time":"2024-05-06 07:08:09"})");
        settings->setDefaultUserName(kUserName);
        settings->setDefaultAccount(kAccount);
        settings->setDefaultUserPassword(storedPassword);
        settings->setDefaultHeaderImageUrl(kAvatar);
        settings->setGesturesPasswordWithAccount(kUserName, storedGesture);
        settings->setdeviceType("2");
        settings->setDefaultNameList(std::vector<std::string>{kUserName});
    }
    ~UnlockTest() override {
        // Transitions still running end first: a running one holds its screens.
        advance(1);
        kit::Application::shared().reset();
        TabViewController::resetShared();
    }

    // What a lock screen is in: the pad, its labels, its buttons.
    static std::vector<std::shared_ptr<kit::Label>> labelsOn(const std::shared_ptr<kit::View>& view) {
        std::vector<std::shared_ptr<kit::Label>> labels;
        for (const auto& subview : view->subviews()) {
            if (auto label = std::dynamic_pointer_cast<kit::Label>(subview)) labels.push_back(label);
        }
        return labels;
    }
    // The screen presented over `presenter` when it is a password login in a
    // navigation container; null otherwise.
    static std::shared_ptr<OtherLoginViewController> otherLoginOver(
        const std::shared_ptr<kit::ViewController>& presenter) {
        auto navigation =
            std::dynamic_pointer_cast<kit::NavigationController>(presenter->presentedViewController());
        if (!navigation || navigation->viewControllers().empty()) return nullptr;
        return std::dynamic_pointer_cast<OtherLoginViewController>(navigation->viewControllers().front());
    }

    // The remembered login, as it was before the test touched it.
    void expectLoginStillRemembered() {
        EXPECT_EQ(settings->getDefaultUserName(), Text(kUserName));
        EXPECT_EQ(settings->getDefaultAccount(), Text(kAccount));
        EXPECT_EQ(settings->getDefaultUserPassword(), Text(storedPassword));
        EXPECT_EQ(settings->getDefaultHeaderImageUrl(), Text(kAvatar));
        EXPECT_TRUE(settings->gesturesPasswordMatches(storedGesture));
    }
    // What the fifth wrong drawing leaves: no login to unlock with and nobody
    // logged in; the name stays for the login form.
    void expectLockedOut() {
        EXPECT_EQ(settings->getDefaultAccount(), Text(""));
        // Gone from the secure store, not sealed as an empty text.
        EXPECT_EQ(settings->getDefaultUserPassword(), std::nullopt);
        EXPECT_EQ(settings->getDefaultHeaderImageUrl(), Text(""));
        EXPECT_FALSE(settings->hasGesturesPassword());
        EXPECT_EQ(settings->getGestureFailures(), 0);
        EXPECT_FALSE(settings->isGestureUnlockOffered());
        EXPECT_EQ(settings->getDefaultUserName(), Text(kUserName));
        EXPECT_EQ(app->userInfo, nullptr);
    }
    // What a forgotten gesture leaves.
    void expectLoginForgotten() {
        EXPECT_FALSE(settings->hasGesturesPassword());
        EXPECT_FALSE(settings->isGestureUnlockOffered());
        for (const Text& value : {settings->getDefaultUserNoPassword(), settings->getDefaultUserName(),
                                  settings->getDefaultAccount(), settings->getDefaultUserPassword(),
                                  settings->getDefaultHeaderImageUrl()}) {
            EXPECT_EQ(value, Text(""));
        }
        // The names that logged in here are the user's information too.
        EXPECT_TRUE(settings->getDefaultNameList().empty());
        EXPECT_FALSE(kit::UserDefaults::standard().has("NameList"));
        // Not part of the login: kept.
        EXPECT_EQ(settings->getdeviceType(), Text("2"));
        EXPECT_EQ(app->userInfo, nullptr);
    }

    // The notifications among `names` posted so far, with "update"'s object
    // when it has one ("update:<name>").
    static std::vector<std::string> posted(const std::vector<std::string>& names) {
        std::vector<std::string> out;
        for (const auto& note : kit::NotificationCenter::defaultCenter().posted()) {
            if (std::find(names.begin(), names.end(), note.name) == names.end()) continue;
            if (note.object.has_value()) {
                const auto* text = std::any_cast<std::string>(&note.object);
                out.push_back(note.name + ":" + (text ? *text : "?"));
            } else {
                out.push_back(note.name);
            }
        }
        return out;
    }

    void answer(const std::string& body) {
        transport->respondLast(200, "text/plain", body);
        drain();
    }

    std::shared_ptr<AppDelegate> app = kit::make<AppDelegate>();
    std::shared_ptr<kit::Window> window = kit::make<kit::Window>();
    std::shared_ptr<AppDefaultUtil> settings = AppDefaultUtil::sharedInstance();
    // printf pa55word | openssl des-ecb -K 68513374566E3873 -provider legacy | xxd -p -u  (key "hQ3tVn8s")
    const std::string storedPassword = "1614EE6507EC5AB7F3818D315994F026";
    // kGesture as the pad reports it.
    const std::string storedGesture = "0,1,2,4,6,7,8";
    kit::testing::Driver driver;
};

}  // namespace mw::testing
