/*
 * Holds two fixed lists: the operation codes whose requests write something, and the request paths
 * outside the service path that do. Both are built on first use and handed out by const reference,
 * so callers share one copy for the life of the program. The yes-or-no lookup by code searches the
 * first list alone; a caller holding a path has to look in the second.
 */
#include "state_changes.h"

#include <algorithm>

#include "authorization_page.h"
#include "avatar_upload.h"
#include "loan_photo_upload.h"
#include "recharge_desk.h"

namespace standin {

// Codes are kept as text, the form changesState compares them in. The second field is a label that
// the lookup ignores.
const std::vector<StateChange>& stateChangingOperations() {
    // A function-local static is initialised once, at the first call, even when several threads
    // arrive together. It also spares other files' static initialisers from reading the table
    // before it exists.
    static const std::vector<StateChange> table = {
        {"2", "registration"},
        {"4", "SMS code to a phone"},
        {"5", "recovery code check (uses the code up)"},
        {"6", "password reset"},
        {"7", "safe phone binding"},
        {"14", "question to a borrower"},
        {"16", "tender"},
        {"21", "loan publication"},
        {"24", "profile save"},
        {"25", "activation mail"},
        {"26", "VIP application"},
        {"34", "bid on a transfer"},
        {"43", "transfer application"},
        {"51", "directed offer confirmed"},
        {"58", "raised bid"},
        {"59", "directed offer accepted"},
        {"60", "directed offer rejected"},
        {"62", "tender robot started"},
        {"64", "tender robot stopped"},
        {"69", "report"},
        {"70", "black-list entry"},
        {"71", "follow"},
        {"72", "favourite bid"},
        {"73", "favourite transfer"},
        {"80", "letter sent"},
        {"82", "system messages deleted"},
        {"84", "letters deleted"},
        {"85", "marked read"},
        {"86", "marked unread"},
        {"89", "repayment"},
        {"99", "card bound"},
        {"103", "deal password set"},
        {"104", "deal password changed"},
        {"105", "login password changed"},
        {"108", "safety questions changed"},
        {"110", "safe e-mail saved"},
        {"120", "over-limit application"},
        {"132", "safety-question reset mail"},
        {"133", "card removed"},
        {"144", "withdrawal"},
        {"148", "sent letters deleted"},
        {"150", "follow ended"},
        {"152", "black-list entry removed"},
        {"153", "favourite bid removed"},
        {"154", "favourite transfer removed"},
        {"155", "push settings saved"},
        {"157", "audit material uploaded"},
        {"158", "deal closed"},
        {"159", "audit materials submitted"},
        {"160", "audit material withdrawn"},
        {"167", "SMS code for a card"},
        {"168", "recharge order"},
        {"169", "escrow account registered"},
        {"170", "escrow SMS code"},
        {"171", "safe phone moved"},
        {"172", "SMS code to a new phone"},
        {"173", "real-name authentication"},
        {"175", "current phone proved"},
        {"179", "SMS code"},
        {"181", "coupon given"},
    };
    return table;
}

// Compares the whole text exactly, with no number parsing: "82" is found, while "81", "082" and an
// empty code are not. A code missing from the table therefore counts as a read, so a new writing
// operation needs a row here.
bool changesState(std::string_view code) {
    const auto& table = stateChangingOperations();
    return std::any_of(table.begin(), table.end(),
                       [&](const StateChange& each) { return each.code == code; });
}

// Each path comes from the constant of the class it belongs to, so a changed address carries over
// to this list.
const std::vector<std::string>& stateChangingPaths() {
    static const std::vector<std::string> paths = {AvatarUpload::kUploadPath, LoanPhotoUpload::kUploadPath,
                                                   RechargeDesk::kSettlePath,
                                                   AuthorizationPage::kConfirmPath};
    return paths;
}

}  // namespace standin
