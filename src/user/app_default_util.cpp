/*
 * Maps each remembered setting to one key in one of two stores: plain texts, flags and the name
 * list go to the user defaults, while the password, the gesture code's hash and its wrong-drawing
 * count go to the secure store. The gesture code and its count are set and removed together, and
 * judgeGestureDrawing ties them up by counting a drawing before checking it. The calls that take a
 * callback run the plain ones on a background queue through the shared instance.
 */
#include "user/app_default_util.h"

#include <charconv>
#include <string_view>
#include <system_error>

#include "kit/foundation/digest.h"
#include "kit/foundation/encoding.h"
#include "kit/foundation/run_loop.h"
#include "kit/foundation/secure_store.h"
#include "kit/foundation/user_defaults.h"

namespace mw {

namespace {
// These texts are the keys on disk, odd spellings included: changing one leaves the values already
// stored under it unread.
constexpr const char* kRemeberUser = "RemeberUser";
constexpr const char* kFirstLancher = "FirstLancher";
constexpr const char* kUserName = "UserName";
constexpr const char* kAccount = "Account";
// A secure-store key, like kGesturesPassword and kGestureFailures; the others name user defaults.
constexpr const char* kPassword = "Password";
constexpr const char* kNoPassword = "noPassword";
constexpr const char* kHeardImage = "HeardImage";
constexpr const char* kGesturesPassword = "GesturesPassword";
constexpr const char* kGestureFailures = "GestureFailures";
constexpr const char* kDeviceType = "deviceType";
constexpr const char* kAppImage = "appImage";
constexpr const char* kNameList = "NameList";

kit::UserDefaults& defaults() {
    return kit::UserDefaults::standard();
}

// The user defaults write every change through to disk, which is the
// store-then-synchronize each setter promises.
void setText(const char* key, const std::optional<std::string>& value) {
    if (value) {
        defaults().setString(key, *value);
    } else {
        defaults().remove(key);
    }
}

std::optional<std::string> storedText(const char* key) {
    return defaults().string(key);
}

kit::SecureStore& secureStore() {
    return kit::SecureStore::standard();
}

bool setSecret(const char* name, const std::optional<std::string>& value) {
    // Nothing removes the entry, and either way the caller gets the store's own answer.
    return value ? secureStore().setString(name, *value) : secureStore().remove(name);
}

// The gesture code is one of a few hundred thousand drawings, so its hash is
// slow and salted: "pbkdf2-sha256$<rounds>$<salt>$<hash>", salt and hash in
// Base64. The rounds are stored so that a later version can raise them.
constexpr const char* kGestureHashScheme = "pbkdf2-sha256";
// Applies to new records only, since each record carries its own count. gestureCodeMatches accepts
// up to ten times this value, now 1,000,000, so lowering it far enough would turn older records
// away.
constexpr int kGestureHashRounds = 100000;
constexpr std::size_t kGestureSaltLength = 16;
// The full output of SHA-256, in bytes. Checking goes by the length of the stored hash instead.
constexpr std::size_t kGestureHashLength = 32;

// The salt is drawn anew each time, so one passcode gives a different record at every call. Two
// records can't be compared as texts; only gestureCodeMatches can tell whether a passcode fits.
std::string gestureCodeHash(const std::string& passcode) {
    const std::string salt = kit::randomBytes(kGestureSaltLength);
    return std::string(kGestureHashScheme) + "$" + std::to_string(kGestureHashRounds) + "$" +
           kit::base64Encode(salt) + "$" +
           kit::base64Encode(kit::pbkdf2Sha256(passcode, salt, kGestureHashRounds, kGestureHashLength));
}

// Splits at every "$" and keeps empty fields: "a$b" gives two, "a$" gives "a" and an empty one,
// and an empty record gives one empty field. The views point into the record, which must outlive
// them.
std::vector<std::string_view> dollarFields(std::string_view record) {
    std::vector<std::string_view> fields;
    for (std::size_t start = 0;;) {
        const std::size_t end = record.find('$', start);
        // With no "$" left, end is npos, and substr with that length takes the rest.
        fields.push_back(record.substr(start, end == std::string_view::npos ? end : end - start));
        if (end == std::string_view::npos) return fields;
        start = end + 1;
    }
}

bool gestureCodeMatches(std::string_view record, const std::string& passcode) {
    const auto fields = dollarFields(record);
    // Comes first because fields[1] to fields[3] are read below without another check.
    if (fields.size() != 4 || fields[0] != kGestureHashScheme) return false;
    int rounds = 0;
    // from_chars stops at the first character that is no digit, so end has to be compared with the
    // field's end: "100000x" parses as 100000 but is refused below. A number too large for int
    // sets error.
    const auto [end, error] = std::from_chars(fields[1].data(), fields[1].data() + fields[1].size(), rounds);
    const auto salt = kit::base64Decode(fields[2]);
    const auto hash = kit::base64Decode(fields[3]);
    // A damaged record matches nothing rather than everything, and its rounds
    // cannot hold the main loop for long.
    if (error != std::errc() || end != fields[1].data() + fields[1].size() || rounds < 1 ||
        rounds > 10 * kGestureHashRounds || !salt || !hash || hash->empty() || hash->size() > 64) {
        return false;
    }
    // Derives with the record's own salt, rounds and hash length, not the constants above, so a
    // code stored under other settings still matches.
    return kit::sameSecret(kit::pbkdf2Sha256(passcode, *salt, rounds, hash->size()), *hash);
}
}  // namespace

std::shared_ptr<AppDefaultUtil> AppDefaultUtil::sharedInstance() {
    // Made once, safely, whichever caller comes first.
    static const std::shared_ptr<AppDefaultUtil> instance = kit::make<AppDefaultUtil>();
    return instance;
}

void AppDefaultUtil::setRemeberUser(bool remember) {
    defaults().setBool(kRemeberUser, remember);
}
bool AppDefaultUtil::isRemeberUser() const {
    return defaults().boolValue(kRemeberUser);
}
void AppDefaultUtil::setFirstLancher(bool launched) {
    defaults().setBool(kFirstLancher, launched);
}
bool AppDefaultUtil::isFirstLancher() const {
    return defaults().boolValue(kFirstLancher);
}

void AppDefaultUtil::setDefaultUserName(const std::optional<std::string>& userName) {
    setText(kUserName, userName);
}
std::optional<std::string> AppDefaultUtil::getDefaultUserName() const {
    return storedText(kUserName);
}
void AppDefaultUtil::setDefaultAccount(const std::optional<std::string>& account) {
    setText(kAccount, account);
}
std::optional<std::string> AppDefaultUtil::getDefaultAccount() const {
    return storedText(kAccount);
}
bool AppDefaultUtil::setDefaultUserPassword(const std::optional<std::string>& cipherText) {
    return setSecret(kPassword, cipherText);
}
std::optional<std::string> AppDefaultUtil::getDefaultUserPassword() const {
    return secureStore().string(kPassword);
}
void AppDefaultUtil::setDefaultUserNoPassword(const std::optional<std::string>& value) {
    setText(kNoPassword, value);
}
std::optional<std::string> AppDefaultUtil::getDefaultUserNoPassword() const {
    return storedText(kNoPassword);
}
void AppDefaultUtil::setDefaultHeaderImageUrl(const std::optional<std::string>& url) {
    setText(kHeardImage, url);
}
std::optional<std::string> AppDefaultUtil::getDefaultHeaderImageUrl() const {
    return storedText(kHeardImage);
}

bool AppDefaultUtil::setGesturesPasswordWithAccount(const std::optional<std::string>& account,
                                                    const std::optional<std::string>& passcode) {
    if (!passcode || passcode->empty()) {
        removeGesturesPasswordWithAccount(account);
        return true;
    }
    // The count is cleared only once the new code is stored. If the write fails, the earlier code
    // stays together with the wrong drawings counted against it.
    if (!setSecret(kGesturesPassword, gestureCodeHash(*passcode))) return false;
    secureStore().remove(kGestureFailures);
    return true;
}
// Looks only for a record and derives no hash, which keeps it quick; whether the record can be
// read is settled when a drawing is checked.
bool AppDefaultUtil::hasGesturesPassword() const {
    const auto record = secureStore().string(kGesturesPassword);
    return record && !record->empty();
}
// Runs the slow derivation on the calling thread; judgeGestureDrawing calls it from the
// background.
bool AppDefaultUtil::gesturesPasswordMatches(const std::string& passcode) const {
    const auto record = secureStore().string(kGesturesPassword);
    return record && gestureCodeMatches(*record, passcode);
}
void AppDefaultUtil::removeGesturesPasswordWithAccount(const std::optional<std::string>& /*account*/) {
    // Code and count go together, so a code set later doesn't inherit the tries of this one.
    secureStore().remove(kGesturesPassword);
    secureStore().remove(kGestureFailures);
}

bool AppDefaultUtil::isGestureUnlockOffered() const {
    for (const auto& value : {getDefaultAccount(), getDefaultUserPassword()}) {
        // The empty account that clearRememberedLogin writes is enough to end the offer here.
        if (!value || value->empty()) return false;
    }
    return hasGesturesPassword();
}

// Sealed with the code it counts against: in the preferences anyone who can
// write the file could give the tries back.
int AppDefaultUtil::getGestureFailures() const {
    const auto stored = secureStore().string(kGestureFailures);
    int failures = 0;
    if (!stored) return failures;
    const auto [end, error] = std::from_chars(stored->data(), stored->data() + stored->size(), failures);
    // The whole text must be a number: "3" reads as 3, "3x" as 0.
    return error == std::errc() && end == stored->data() + stored->size() ? failures : 0;
}
bool AppDefaultUtil::setGestureFailures(int failures) {
    // Zero is kept as no entry at all, which getGestureFailures reads back as 0.
    if (failures > 0) return secureStore().setString(kGestureFailures, std::to_string(failures));
    return secureStore().remove(kGestureFailures);
}

void AppDefaultUtil::clearRememberedLogin() {
    // The name only fills a parameter that the removal ignores.
    removeGesturesPasswordWithAccount(getDefaultUserName());
    setDefaultAccount("");
    // Gone, not emptied: the lock-out leaves no sealed password behind.
    setDefaultUserPassword(std::nullopt);
    setDefaultHeaderImageUrl("");
}

void AppDefaultUtil::judgeGestureDrawing(const std::string& passcode, int tries,
                                         std::function<void(DrawingJudgement)> done) const {
    // The work holds the shared instance and its own copy of the passcode, so it depends on
    // neither the caller's object nor its string still being there.
    kit::dispatchGlobalThen(
        [self = sharedInstance(), passcode, tries] {
            using Kind = DrawingJudgement::Kind;
            // Each drawing is counted before it is judged. A try the store
            // cannot count (a full disk, which whoever holds the phone can
            // bring about) is never judged, or tries would never run out; nor
            // is one past the limit.
            const int failures = self->getGestureFailures() + 1;
            // The limit is tested first, so a count past it isn't even written. With tries 5 and 4
            // stored, failures is 5 and the drawing is still judged; with 5 stored it is 6, and
            // the drawing goes straight to the lock-out.
            const bool counted = failures <= tries && self->setGestureFailures(failures);
            // Read at every drawing: the code may have changed since the screen loaded.
            if (counted && self->gesturesPasswordMatches(passcode)) {
                // Takes back the count made above for this drawing along with the earlier wrong
                // ones.
                self->setGestureFailures(0);
                return DrawingJudgement{Kind::Matched, 0};
            }
            // With tries 5, the wrong drawings 1 to 4 answer here. The fifth falls through to the
            // lock-out, as does a drawing that wasn't counted.
            if (counted && failures < tries) return DrawingJudgement{Kind::Wrong, failures};
            self->clearRememberedLogin();
            return DrawingJudgement{Kind::LockedOut, failures};
        },
        std::move(done));
}

void AppDefaultUtil::storeGesturesPassword(const std::optional<std::string>& account,
                                           const std::string& passcode,
                                           std::function<void(bool)> done) const {
    // Account and passcode are captured by copy, since the caller's references may be gone when
    // this runs.
    kit::dispatchGlobalThen([self = sharedInstance(), account,
                             passcode] { return self->setGesturesPasswordWithAccount(account, passcode); },
                            std::move(done));
}

void AppDefaultUtil::readGestureFailures(std::function<void(int)> done) const {
    kit::dispatchGlobalThen([self = sharedInstance()] { return self->getGestureFailures(); },
                            std::move(done));
}

void AppDefaultUtil::readDefaultUserPassword(std::function<void(std::optional<std::string>)> done) const {
    kit::dispatchGlobalThen([self = sharedInstance()] { return self->getDefaultUserPassword(); },
                            std::move(done));
}

void AppDefaultUtil::setdeviceType(const std::optional<std::string>& deviceType) {
    setText(kDeviceType, deviceType);
}
std::optional<std::string> AppDefaultUtil::getdeviceType() const {
    return storedText(kDeviceType);
}
void AppDefaultUtil::setAppImage(const std::optional<std::string>& url) {
    setText(kAppImage, url);
}
std::optional<std::string> AppDefaultUtil::getAppImage() const {
    return storedText(kAppImage);
}

void AppDefaultUtil::setDefaultNameList(const std::optional<std::vector<std::string>>& names) {
    if (names) {
        // An empty list is stored as an empty array, while nothing removes the key;
        // getDefaultNameList answers an empty list for both.
        defaults().setJson(kNameList, kit::Json(*names));
    } else {
        defaults().remove(kNameList);
    }
}

std::vector<std::string> AppDefaultUtil::getDefaultNameList() const {
    std::vector<std::string> names;
    const auto stored = defaults().json(kNameList);
    if (!stored || !stored->is_array()) return names;
    for (const auto& item : *stored) {
        // The type is checked before get asks for a string, so ["a", 3, "b"] reads as "a" and "b",
        // in stored order.
        if (item.is_string()) names.push_back(item.get<std::string>());
    }
    return names;
}

}  // namespace mw
