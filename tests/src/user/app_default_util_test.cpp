/*
 * Exercises the remembered login settings by writing through the process-wide AppDefaultUtil and
 * then looking into the stores beneath it. Plain texts, flags, the name list and the count of
 * failed gestures are checked in kit::UserDefaults; the password and the gesture record are
 * checked in kit::SecureStore. Many tests call restart() between the write and the read, so that a
 * value held only in memory fails. The fresh-install and failure-count tests need to begin with
 * nothing stored.
 */
#include "user/app_default_util.h"

#include "kit/foundation/files.h"
#include "kit/foundation/secure_store.h"
#include "kit/foundation/user_defaults.h"
#include "kit/testing/environment.h"

namespace app_default_util_test {
namespace {

using mw::AppDefaultUtil;
using Text = std::optional<std::string>;

// The fixture makes no store of its own: both members refer to process-wide objects, so what a
// test writes straight into defaults is what the util reads next.
class AppDefaultUtilTest : public kit::testing::TestCase {
  protected:
    std::shared_ptr<AppDefaultUtil> util = AppDefaultUtil::sharedInstance();
    kit::UserDefaults& defaults = kit::UserDefaults::standard();

    // A restart: what is remembered must come from disk.
    void restart() { defaults.reload(); }
};

// Every text setting: its setter and getter, and the key it lives under.
struct TextSetting {
    // Must match the stored key letter for letter, odd forms such as HeardImage included. A tidied
    // spelling here would make the checks look under a key that the util does not write.
    const char* key;
    // Called as ((*util).*setting.set)(value). The outer parentheses are needed because a call
    // binds tighter than .*, and util is dereferenced first because shared_ptr offers no ->*
    // operator.
    void (AppDefaultUtil::*set)(const Text&);
    Text (AppDefaultUtil::*get)() const;
};

// The password is absent because it lives in the secure store and would fail the checks against
// defaults. A text setting added here gets the fresh, set, empty and removed checks without a new
// test.
const TextSetting kTextSettings[] = {
    {"UserName", &AppDefaultUtil::setDefaultUserName, &AppDefaultUtil::getDefaultUserName},
    {"Account", &AppDefaultUtil::setDefaultAccount, &AppDefaultUtil::getDefaultAccount},
    {"noPassword", &AppDefaultUtil::setDefaultUserNoPassword, &AppDefaultUtil::getDefaultUserNoPassword},
    {"HeardImage", &AppDefaultUtil::setDefaultHeaderImageUrl, &AppDefaultUtil::getDefaultHeaderImageUrl},
    {"deviceType", &AppDefaultUtil::setdeviceType, &AppDefaultUtil::getdeviceType},
    {"appImage", &AppDefaultUtil::setAppImage, &AppDefaultUtil::getAppImage},
};

TEST_F(AppDefaultUtilTest, IsOneInstanceForTheProcess) {
    EXPECT_EQ(util, AppDefaultUtil::sharedInstance());
}

// Unset texts must answer nullopt rather than "", since other tests treat a stored empty text as a
// different state.
TEST_F(AppDefaultUtilTest, AFreshInstallAnswersTheDefaults) {
    EXPECT_FALSE(util->isFirstLancher());
    EXPECT_FALSE(util->isRemeberUser());
    for (const auto& setting : kTextSettings)
        EXPECT_EQ(((*util).*setting.get)(), std::nullopt) << setting.key;
    EXPECT_EQ(util->getDefaultUserPassword(), std::nullopt);
    EXPECT_FALSE(util->hasGesturesPassword());
    EXPECT_TRUE(util->getDefaultNameList().empty());
}

TEST_F(AppDefaultUtilTest, EachTextSettingLivesUnderItsKeyAndSurvivesARestart) {
    for (const auto& setting : kTextSettings) {
        // Built from the key, for instance "value of Account", so a value left by another setting
        // cannot pass for this one.
        const std::string value = std::string("value of ") + setting.key;
        ((*util).*setting.set)(value);
        restart();
        EXPECT_EQ(defaults.string(setting.key), value) << setting.key;
        EXPECT_EQ(((*util).*setting.get)(), value) << setting.key;

        ((*util).*setting.set)("");  // empty is a value, not nothing
        // The reload matters most here: a store that dropped empty texts while saving would still
        // answer "" from memory and show the loss only after reading the disk again.
        restart();
        EXPECT_EQ(((*util).*setting.get)(), Text("")) << setting.key;

        ((*util).*setting.set)(std::nullopt);  // nothing removes the key
        restart();
        EXPECT_FALSE(defaults.has(setting.key)) << setting.key;
        EXPECT_EQ(((*util).*setting.get)(), std::nullopt) << setting.key;
    }
}

TEST_F(AppDefaultUtilTest, FlagsLiveUnderTheirKeysAndSurviveARestart) {
    util->setFirstLancher(true);
    util->setRemeberUser(true);
    restart();
    EXPECT_TRUE(util->isFirstLancher());
    EXPECT_TRUE(util->isRemeberUser());
    // Compares the stored JSON and not just the getter's answer, so a flag saved as the text
    // "true" would fail.
    EXPECT_EQ(defaults.json("FirstLancher"), kit::Json(true));
    EXPECT_EQ(defaults.json("RemeberUser"), kit::Json(true));
    util->setRemeberUser(false);
    restart();
    EXPECT_FALSE(util->isRemeberUser());
    // Turning a flag off stores false and keeps the key, unlike a text setting, where nullopt
    // removes it.
    EXPECT_TRUE(defaults.has("RemeberUser"));
}

// The password is what the login sends, so whoever reads it can log in: it
// is kept sealed in the secure store, with the same unset / empty / removed
// readings as the other texts, and never in the preferences.
TEST_F(AppDefaultUtilTest, ThePasswordIsKeptSealedOutsideThePreferences) {
    // printf secret1 | openssl des-ecb -K 68513374566E3873 -provider legacy | xxd -p -u  (key "hQ3tVn8s")
    const std::string password = "EAEBF5943BE87B3C";
    util->setDefaultUserPassword(password);
    restart();
    EXPECT_EQ(util->getDefaultUserPassword(), password);
    EXPECT_FALSE(defaults.has("Password"));
    // Reads the raw file because asking the store would give back the opened value. The file must
    // exist before it is searched, or the absence of the password would prove nothing.
    const auto items = kit::files::readFile(kit::SecureStore::standard().itemsPath());
    ASSERT_TRUE(items.has_value());
    EXPECT_EQ(items->find(password), std::string::npos) << *items;

    util->setDefaultUserPassword("");
    restart();
    EXPECT_EQ(util->getDefaultUserPassword(), Text(""));
    util->setDefaultUserPassword(std::nullopt);
    restart();
    EXPECT_EQ(util->getDefaultUserPassword(), std::nullopt);
}

TEST_F(AppDefaultUtilTest, TheGestureCodeHasOneSlotWhateverTheAccountAndIsOnlyChecked) {
    util->setGesturesPasswordWithAccount("alice", "0,1,2,5,8");
    restart();
    EXPECT_TRUE(util->hasGesturesPassword());
    EXPECT_TRUE(util->gesturesPasswordMatches("0,1,2,5,8"));
    // In turn a prefix, a longer drawing, the same dots reversed, nothing, and a trailing space:
    // the match has to be whole, ordered and untrimmed.
    for (const char* wrong : {"0,1,2,5", "0,1,2,5,8,7", "8,5,2,1,0", "", "0,1,2,5,8 "}) {
        EXPECT_FALSE(util->gesturesPasswordMatches(wrong)) << wrong;
    }

    util->setGesturesPasswordWithAccount("bob", "2,4,6,8");  // replaces alice's code too
    EXPECT_TRUE(util->gesturesPasswordMatches("2,4,6,8"));
    EXPECT_FALSE(util->gesturesPasswordMatches("0,1,2,5,8"));

    // No code was set for carol, yet this erases bob's, because the account argument does not
    // choose a slot.
    util->removeGesturesPasswordWithAccount("carol");
    restart();
    EXPECT_FALSE(util->hasGesturesPassword());
    EXPECT_FALSE(util->gesturesPasswordMatches("2,4,6,8"));
    // With nothing stored, an empty attempt must fail as well; a missing code must not compare
    // equal to an empty one.
    EXPECT_FALSE(util->gesturesPasswordMatches(""));
}

// Only a salted slow hash is kept: the same code set twice is stored two ways,
// neither holds the code, and a record someone damaged matches nothing.
TEST_F(AppDefaultUtilTest, TheGestureCodeIsKeptAsASaltedSlowHash) {
    auto& store = kit::SecureStore::standard();
    util->setGesturesPasswordWithAccount("alice", "0,1,2,5,8");
    const auto first = store.string("GesturesPassword");
    // The first record is read before this call, which overwrites the same slot.
    util->setGesturesPasswordWithAccount("alice", "0,1,2,5,8");
    const auto second = store.string("GesturesPassword");
    ASSERT_TRUE(first && second);
    // The code is the same both times, so only a new salt for each set can make the records
    // differ.
    EXPECT_NE(*first, *second);
    // rfind with position 0 can match only at the very start, which makes this a "starts with"
    // test that does not search the rest of the record.
    EXPECT_EQ(first->rfind("pbkdf2-sha256$100000$", 0), 0u) << *first;
    EXPECT_EQ(first->find("0,1,2,5,8"), std::string::npos);
    EXPECT_FALSE(defaults.has("GesturesPassword"));

    // Everything after the iteration count: the salt, a $ and the hash. Each damaged record can
    // then break one field and keep the others genuine.
    const std::string parts = first->substr(std::string("pbkdf2-sha256$100000$").size());
    // Where the genuine salt and hash are kept, a reader that skipped the broken field could still
    // accept the right code. With "md5$100000$" + parts, for example, ignoring the algorithm name
    // would give a match.
    const std::string damaged[] = {
        "",
        "pbkdf2-sha256$100000$",
        "pbkdf2-sha256$0$" + parts,
        "pbkdf2-sha256$-5$" + parts,
        "pbkdf2-sha256$99999999999$" + parts,  // would hold the main loop for minutes
        "pbkdf2-sha256$1x$" + parts,
        "md5$100000$" + parts,
        "pbkdf2-sha256$100000$" + parts + "$extra",
        "pbkdf2-sha256$100000$!!!$" + parts.substr(parts.find('$') + 1),
        "pbkdf2-sha256$100000$" + parts.substr(0, parts.find('$') + 1),  // no hash at all
    };
    for (const auto& record : damaged) {
        // Written around the util, under the key it reads, because setting a code through the util
        // would store a well-formed record.
        ASSERT_TRUE(store.setString("GesturesPassword", record));
        EXPECT_FALSE(util->gesturesPasswordMatches("0,1,2,5,8")) << record;
        // Guards the records with no hash: an empty attempt must not be found equal to an empty
        // remainder.
        EXPECT_FALSE(util->gesturesPasswordMatches("")) << record;
    }
}

TEST_F(AppDefaultUtilTest, TheNameListKeepsItsOrderAndReadsEmptyWhenUnsetOrDamaged) {
    util->setDefaultNameList(std::vector<std::string>{"13800000000", "alice", "张三"});
    restart();
    EXPECT_EQ(util->getDefaultNameList(), (std::vector<std::string>{"13800000000", "alice", "张三"}));
    EXPECT_EQ(defaults.json("NameList"), (kit::Json{"13800000000", "alice", "张三"}));

    // Elements that are not texts are dropped one by one: 5 and null go, and the two texts keep
    // their order. A value that is no list at all reads as empty.
    defaults.setJson("NameList", kit::Json{"kept", 5, nullptr, "also kept"});
    EXPECT_EQ(util->getDefaultNameList(), (std::vector<std::string>{"kept", "also kept"}));
    defaults.setString("NameList", "not a list");
    EXPECT_TRUE(util->getDefaultNameList().empty());

    util->setDefaultNameList(std::nullopt);
    EXPECT_FALSE(defaults.has("NameList"));
}

TEST_F(AppDefaultUtilTest, LogOutLeavesNoGestureUnlockToOffer) {
    // printf secret1 | openssl des-ecb -K 68513374566E3873 -provider legacy | xxd -p -u
    const std::string password = "EAEBF5943BE87B3C";
    // What a successful login remembers, then a gesture set up.
    util->setDefaultUserName("alice");
    util->setDefaultAccount("13800000000");
    util->setDefaultUserPassword(password);
    util->setDefaultHeaderImageUrl("http://host/a.png");
    util->setGesturesPasswordWithAccount("alice", "0,1,2,3");
    // Shows that the offer was open beforehand, so the false at the end comes from the log-out
    // steps and not from an incomplete setup.
    EXPECT_TRUE(util->isGestureUnlockOffered());

    // The log-out steps.
    util->setDefaultAccount("");
    // Log-out stores an empty password where clearRememberedLogin() removes it, hence Text("")
    // below and nullopt in the lock-out test.
    util->setDefaultUserPassword("");
    util->setDefaultHeaderImageUrl("");
    // The user name is still there to pass on because log-out keeps it, as the check after the
    // restart confirms.
    util->removeGesturesPasswordWithAccount(util->getDefaultUserName());
    restart();

    EXPECT_EQ(util->getDefaultAccount(), Text(""));
    EXPECT_EQ(util->getDefaultHeaderImageUrl(), Text(""));
    EXPECT_EQ(util->getDefaultUserName(), "alice");
    EXPECT_EQ(util->getDefaultUserPassword(), Text(""));
    EXPECT_FALSE(util->hasGesturesPassword());
    EXPECT_FALSE(util->isGestureUnlockOffered());
}

TEST_F(AppDefaultUtilTest, WrongGestureDrawingsAreCountedWithTheCodeAndSurviveARestart) {
    EXPECT_EQ(util->getGestureFailures(), 0);
    util->setGesturesPasswordWithAccount("alice", "G1");
    util->setGestureFailures(3);
    restart();
    EXPECT_EQ(util->getGestureFailures(), 3);

    // A new code, or none, starts the count again, whichever account is named.
    util->setGesturesPasswordWithAccount("bob", "G2");
    EXPECT_EQ(util->getGestureFailures(), 0);
    // Raised above zero again so that the zero after the removal cannot be left over from setting
    // the new code.
    util->setGestureFailures(4);
    util->removeGesturesPasswordWithAccount("carol");
    restart();
    EXPECT_EQ(util->getGestureFailures(), 0);

    // Nothing to count leaves nothing stored.
    util->setGestureFailures(2);
    util->setGestureFailures(0);
    EXPECT_FALSE(defaults.has("GestureFailures"));
}

TEST_F(AppDefaultUtilTest, TheLockOutLeavesOnlyTheNameForTheLoginForm) {
    // Everything the call has to clear is first given a value other than its default; otherwise
    // the checks below would also pass on an untouched store.
    util->setDefaultUserName("alice");
    util->setDefaultAccount("13800000000");
    // printf secret1 | openssl des-ecb -K 68513374566E3873 -provider legacy | xxd -p -u
    util->setDefaultUserPassword("EAEBF5943BE87B3C");
    util->setDefaultHeaderImageUrl("http://host/a.png");
    util->setGesturesPasswordWithAccount("alice", "G1");
    util->setGestureFailures(5);

    util->clearRememberedLogin();
    restart();
    EXPECT_EQ(util->getDefaultAccount(), Text(""));
    // Removed from the secure store, not sealed there as an empty text.
    EXPECT_EQ(util->getDefaultUserPassword(), std::nullopt);
    // A missing file is read as an empty object, so the key check works whether or not the store
    // has written anything.
    const auto items =
        kit::parseJson(kit::files::readFile(kit::SecureStore::standard().itemsPath()).value_or("{}"));
    EXPECT_FALSE(items.contains("Password")) << items.dump();
    EXPECT_EQ(util->getDefaultHeaderImageUrl(), Text(""));
    EXPECT_FALSE(util->hasGesturesPassword());
    EXPECT_EQ(util->getGestureFailures(), 0);
    EXPECT_FALSE(util->isGestureUnlockOffered());
    EXPECT_EQ(util->getDefaultUserName(), Text("alice"));
}

TEST_F(AppDefaultUtilTest, TheGestureUnlockIsOfferedOnlyWithAllThreeStoredAndNotEmpty) {
    // Text fields let a row say both "never stored" (nullopt) and "stored empty" (""), and either
    // one must withhold the offer.
    struct Case {
        Text account;
        Text password;
        Text gesture;
        bool offered;
    };
    const Case cases[] = {
        {"13800000000", "C1", "G1", true},
        {std::nullopt, "C1", "G1", false},
        {"", "C1", "G1", false},  // after log-out
        {"13800000000", std::nullopt, "G1", false},
        {"13800000000", "", "G1", false},  // after a password reset
        {"13800000000", "C1", std::nullopt, false},
        {"13800000000", "C1", "", false},
        {std::nullopt, std::nullopt, std::nullopt, false},  // fresh install
    };
    // Each row writes all three values, nullopt included, so nothing carries over from the row
    // before.
    for (const auto& c : cases) {
        util->setDefaultAccount(c.account);
        util->setDefaultUserPassword(c.password);
        util->setGesturesPasswordWithAccount("any", c.gesture);
        EXPECT_EQ(util->isGestureUnlockOffered(), c.offered)
            << c.account.value_or("(none)") << " / " << c.password.value_or("(none)") << " / "
            << c.gesture.value_or("(none)");
    }
}

}  // namespace
}  // namespace app_default_util_test
