#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "kit/foundation/object.h"

namespace mw {

// The remembered settings that survive restarts: whether to remember the user,
// whether the first launch has happened, the last login (name, account, its
// password, gesture code and avatar), the device type, the launch advert
// picture and the login names used before.
//
// It keeps nothing itself: every call reads or writes the standard user
// defaults, and every change is on disk when the setter returns. Passing
// nothing to a text setter removes the key; a getter answers nothing for an
// unset key (an empty text is a value of its own).
//
// The two secrets are not in the user defaults, whose file anyone holding a
// copy of the application's folder can read: the password is in the
// platform's secure store, and the gesture code is kept only as a salted slow
// hash, in the secure store too.
class AppDefaultUtil : public kit::Object {
  public:
    static std::shared_ptr<AppDefaultUtil> sharedInstance();

    void setRemeberUser(bool remember);
    bool isRemeberUser() const;
    void setFirstLancher(bool launched);
    bool isFirstLancher() const;

    void setDefaultUserName(const std::optional<std::string>& userName);
    std::optional<std::string> getDefaultUserName() const;
    void setDefaultAccount(const std::optional<std::string>& account);
    std::optional<std::string> getDefaultAccount() const;
    // The login password as the login sends it, enciphered by the caller.
    // Answers whether the store kept it (or has none left, for nothing).
    bool setDefaultUserPassword(const std::optional<std::string>& cipherText);
    std::optional<std::string> getDefaultUserPassword() const;
    void setDefaultUserNoPassword(const std::optional<std::string>& value);
    std::optional<std::string> getDefaultUserNoPassword() const;
    void setDefaultHeaderImageUrl(const std::optional<std::string>& url);
    std::optional<std::string> getDefaultHeaderImageUrl() const;

    // One gesture code for the whole device: the account is accepted and
    // ignored, so a code set for one account is the code for every account.
    // Storing or removing the code starts its wrong-drawing count afresh.
    // The code is the passcode as drawn; only its hash is kept, so it cannot
    // be read back, only checked. An empty code counts as none. Answers
    // whether the store kept it (a code it could not keep leaves the one
    // before).
    bool setGesturesPasswordWithAccount(const std::optional<std::string>& account,
                                        const std::optional<std::string>& passcode);
    bool hasGesturesPassword() const;
    // Whether a drawing is the stored code; false when none is stored.
    bool gesturesPasswordMatches(const std::string& passcode) const;
    void removeGesturesPasswordWithAccount(const std::optional<std::string>& account);
    // Whether the gesture unlock is offered (at launch, on return from the
    // background): the account, the password and the gesture code are all
    // stored and none is empty.
    bool isGestureUnlockOffered() const;
    // Wrong drawings of the stored gesture code since it was set or last drawn
    // correctly. It belongs to the code, not to an unlock screen, so that
    // neither a new screen, a trip to the background nor a restart gives the
    // tries back. It is kept in the secure store, sealed and counted among its
    // writes, so neither editing the preferences nor putting back an older
    // store resets it.
    int getGestureFailures() const;
    // False when the count could not be stored.
    bool setGestureFailures(int failures);
    // What the gesture lock-out leaves behind: the account, its password (removed from the secure store, not
    // emptied), the avatar and the gesture code are gone, so the unlock is no longer offered and only a
    // password login opens the client. The user name stays to fill the login form.
    void clearRememberedLogin();

    // ---- The same, off the main loop, each answering on it: a gesture code
    // is checked and stored through a slow key derivation, and a secure-store
    // read or write may wait on a file's sync or the desktop's secret service,
    // which a screen must not freeze for.
    struct DrawingJudgement {
        enum class Kind { Matched, Wrong, LockedOut };
        Kind kind = Kind::Wrong;
        // The wrong drawings so far, when Wrong.
        int failures = 0;
    };
    // Counts a drawing on an unlock screen, then checks it against the stored
    // code. A correct one starts the count again. The `tries`-th wrong one, or
    // one that cannot be counted (or a count already past `tries`), locks out:
    // the remembered login is cleared before the answer comes.
    void judgeGestureDrawing(const std::string& passcode, int tries,
                             std::function<void(DrawingJudgement)> done) const;
    // setGesturesPasswordWithAccount off the main loop; `done` hears whether
    // the code was kept.
    void storeGesturesPassword(const std::optional<std::string>& account, const std::string& passcode,
                               std::function<void(bool kept)> done) const;
    void readGestureFailures(std::function<void(int)> done) const;
    void readDefaultUserPassword(std::function<void(std::optional<std::string>)> done) const;

    void setdeviceType(const std::optional<std::string>& deviceType);
    std::optional<std::string> getdeviceType() const;
    void setAppImage(const std::optional<std::string>& url);
    std::optional<std::string> getAppImage() const;

    // The login names used before; an empty list when unset. Entries that are
    // not texts (a damaged store) are left out.
    void setDefaultNameList(const std::optional<std::vector<std::string>>& names);
    std::vector<std::string> getDefaultNameList() const;
};

}  // namespace mw
