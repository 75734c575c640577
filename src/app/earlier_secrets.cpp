#include "app/earlier_secrets.h"

#include "common/encrypt_des.h"
#include "kit/foundation/digest.h"
#include "kit/foundation/user_defaults.h"
#include "user/app_default_util.h"

namespace mw {

namespace {
constexpr const char* kEarlierPassword = "Password";
constexpr const char* kEarlierGestureCode = "GesturesPassword";
}  // namespace

void moveEarlierSecrets() {
    auto& defaults = kit::UserDefaults::standard();
    const auto settings = AppDefaultUtil::sharedInstance();
    if (auto password = defaults.string(kEarlierPassword)) {
        // Already the text the login sends, which is what the store keeps.
        if (!settings->getDefaultUserPassword()) settings->setDefaultUserPassword(*password);
        kit::wipe(*password);
        defaults.remove(kEarlierPassword);
    }
    if (auto cipherText = defaults.string(kEarlierGestureCode)) {
        std::string passcode = encryptDES::decrypt3DES(*cipherText, cipherKey());
        if (!settings->hasGesturesPassword()) {
            // Moving the code is not a new code: its wrong drawings still count.
            const int failures = settings->getGestureFailures();
            settings->setGesturesPasswordWithAccount(settings->getDefaultUserName(), passcode);
            settings->setGestureFailures(failures);
        }
        kit::wipe(passcode);
        defaults.remove(kEarlierGestureCode);
    }
}

}  // namespace mw
