#include "app/earlier_secrets.h"

#include "kit/foundation/digest.h"
#include "kit/foundation/secure_store.h"
#include "kit/foundation/user_defaults.h"
#include "user/app_default_util.h"

namespace mw {

namespace {
constexpr const char* kEarlierPassword = "Password";
constexpr const char* kEarlierGestureCode = "GesturesPassword";
constexpr const char* kEarlierGestureFailures = "GestureFailures";
// Sealed once the move has run, so the store exists from the first launch on
// even when there was nothing to move.
constexpr const char* kMoveDone = "EarlierSecretsMoved";
}  // namespace

void moveEarlierSecrets() {
    auto& defaults = kit::UserDefaults::standard();
    auto& store = kit::SecureStore::standard();
    // Only an install that never had a store can be one updated from the
    // earlier version. Anywhere else entries under these names were written
    // by whoever can write the preferences, and are not read.
    if (!store.exists()) {
        if (auto password = defaults.string(kEarlierPassword)) {
            // Already the text the login sends, which is what the store keeps.
            AppDefaultUtil::sharedInstance()->setDefaultUserPassword(*password);
            kit::wipe(*password);
        }
        store.setString(kMoveDone, "1");
    }
    // The old gesture code is not carried over: it came through a file that
    // was as good as in the clear. The next password login sets up a new one.
    for (const char* earlier : {kEarlierPassword, kEarlierGestureCode, kEarlierGestureFailures})
        defaults.remove(earlier);
}

}  // namespace mw
