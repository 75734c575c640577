#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "kit/foundation/json.h"

namespace mw {

// Posted by the subject picker with the ticked records (a
// ReviewIntegralDetail::List) as its object.
inline constexpr const char* kSelectedSubjectsNotification = "selected";

// One audit item (a kind of borrowing material the platform audits): its
// points, fee, cycle, validity and the credit limit it brings. The subject
// picker hands its ticked records themselves to the screens that list the
// choice, so the lists share these objects rather than copies.
class ReviewIntegralDetail {
  public:
    using List = std::vector<std::shared_ptr<ReviewIntegralDetail>>;

    // The audit-subject points list: rows of "list"."page", points under
    // "credit_score", the cycle under "audit_cycle".
    static List fromIntegralReply(const kit::Value& reply);
    // The subject library of the over-limit application: rows of "list",
    // each tagged with its position and unticked.
    static List fromSubjectReply(const kit::Value& reply);
    // The audit items of one application: rows of "auditItems" with their
    // name and audit state only.
    static List fromApplicationReply(const kit::Value& reply);

    // The word every list of audit items shows for a kind of material;
    // empty for a kind it does not know.
    static std::string kindWord(std::int64_t type);

    std::int64_t rowId = 0;
    std::string name;
    std::string descriptionStr;
    std::int64_t creditScore = 0;
    std::int64_t auditFee = 0;
    std::int64_t applyReason = 0;
    std::int64_t type = 0;
    // Days.
    std::int64_t auditCycle = 0;
    // Months the audit stays valid.
    std::int64_t period = 0;
    // Yuan: the item's points times the reply's per-point limit.
    std::int64_t creditLimit = 0;
    // The server's id of the item.
    std::string no;
    std::string stateStr;
    // Position in the picker's list, from 0.
    std::int64_t Tag = 0;
    // 1 while ticked in the picker.
    std::int64_t Checked = 0;
};

}  // namespace mw
