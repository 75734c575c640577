#include "app/app_delegate.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "kit/foundation/bundle.h"
#include "kit/testing/environment.h"
#include "kit/ui/application.h"

namespace mw {
namespace {

class AppDelegateTest : public kit::testing::TestCase {
  protected:
    AppDelegateTest() { kit::Application::shared().reset(); }
    ~AppDelegateTest() override { kit::Application::shared().reset(); }
};

TEST_F(AppDelegateTest, StartUpRefusesToRunWithoutItsKeys) {
    struct Case {
        const char* name;
        const char* signingKey;
        const char* cipherKey;
        const char* namedSetting;  // nullptr: starts
    };
    const Case cases[] = {
        {"both present", "pW7nXc3vTq9mRb2s", "hQ3tVn8sLk2YbAx6", nullptr},
        {"no signing key", "", "hQ3tVn8sLk2YbAx6", "signingKey"},
        {"no cipher key", "pW7nXc3vTq9mRb2s", "", "cipherKey"},
        {"short cipher key", "pW7nXc3vTq9mRb2s", "1234567", "cipherKey"},
        {"eight bytes suffice", "k", "12345678", nullptr},
    };
    for (const auto& c : cases) {
        kit::Bundle::main().overrideSetting("signingKey", c.signingKey);
        kit::Bundle::main().overrideSetting("cipherKey", c.cipherKey);
        auto delegate = std::make_shared<AppDelegate>();
        kit::Application::shared().setDelegate(delegate);
        if (c.namedSetting == nullptr) {
            EXPECT_TRUE(kit::Application::shared().launch()) << c.name;
        } else {
            try {
                kit::Application::shared().launch();
                ADD_FAILURE() << c.name << ": started without its keys";
            } catch (const std::runtime_error& error) {
                EXPECT_NE(std::string(error.what()).find(c.namedSetting), std::string::npos) << c.name;
            }
        }
        kit::Application::shared().reset();
    }
}

}  // namespace
}  // namespace mw
