#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace mw {

// What the client knows of one operation that changes money, the account or
// the server's records: how it is named to the person, what it acts on, and
// how a send whose reply was lost ends.
struct ChangeKind {
    enum class Ending {
        // Harmless or refused when repeated (codes, passwords, settings,
        // marks): a lost reply lets the person simply try again.
        Reopen,
        // Moves money or makes a record twice when repeated: a lost reply
        // leaves the outcome unknown until the server's state shows it.
        ReadBack,
    };

    // The operation ("144") or, for a request outside the service, its path.
    std::string operation;
    // As the person is told of it ("提现").
    std::string name;
    Ending ending = Ending::Reopen;
    // Changes of one group are one change to the ledger whatever they act on:
    // every way money leaves the balance. Empty: the operation itself, on
    // what `subjectKeys` name.
    std::string group;
    // The parameters that name what it acts on (a bid, a bill, a card).
    std::vector<std::string> subjectKeys;
    // The parameter carrying the amount, if any.
    std::string amountKey;
    // Where the person can look the outcome up themselves, if anywhere.
    std::string records;
    // What an accepted reply says, for a change found done by a read-back.
    std::string doneText;
    // How the person asks for it again ("仍要发布借款吗？"), where that is
    // not its name.
    std::string verb;
    // How a change found done is told once its screen is gone: "上一笔提现
    // （…）已提交，请等待审核".
    std::string foundDoneTail = "已成功";
    // A harmless change that another person sees (a letter, a question, a
    // report): one whose reply was lost may have reached them, and is said
    // to be of unknown outcome rather than not done.
    bool reachesOthers = false;

    // The key that two changes which could be one change twice share.
    std::string conflictKey(std::string_view subject) const;
    // The verb, or the name where it has none.
    const std::string& asked() const { return verb.empty() ? name : verb; }
};

// The client's table of changes, by operation; nullptr for a read.
const ChangeKind* changeKindOf(std::string_view operation);
const std::vector<ChangeKind>& changeKinds();

// The group of every change that takes money from the balance.
inline constexpr const char* kBalanceGroup = "balance";
// The picture uploads, outside the service.
inline constexpr const char* kLoanPhotoUploadPath = "/app/uploadPhoto";
inline constexpr const char* kAvatarUploadPath = "/app/uploadUserPhoto";
// The recharge's order and its payment at the checkout.
inline constexpr const char* kRechargeGroup = "recharge";

}  // namespace mw
