/*
 * Turns server replies about audit items into lists of shared records, and a type number into its
 * word. Both subject replies go through one row reader, which is told where the rows sit, how two
 * of the keys are spelt and whether to tag the records. The application reply has its own loop, as
 * only a name and a state are taken from it. Each call builds a new list in the server's row
 * order.
 */
#include "borrow/review_integral_detail.h"

#include "kit/foundation/object.h"
#include "net/reply.h"

namespace mw {

namespace {

// The server sends counts as text or numbers, read as a 32-bit reply number,
// kept at 64.
std::int64_t integerOf(const kit::Value& value) {
    return replyInt(value);
}

// Wraps rather than overflows, as the 64-bit product on the device does.
std::int64_t productOf(std::int64_t points, std::int64_t perPoint) {
    // Signed overflow is undefined in C++, while unsigned multiplication wraps modulo 2^64.
    // Negatives survive the casts: -5 by 100 still gives -500.
    return static_cast<std::int64_t>(static_cast<std::uint64_t>(points) *
                                     static_cast<std::uint64_t>(perPoint));
}

// The two keys whose spelling differs between the subject replies; the other row keys are the same
// in both.
struct SubjectKeys {
    const char* creditScore;
    const char* auditCycle;
};

ReviewIntegralDetail::List subjectsFrom(const kit::Value& rows, std::int64_t perPoint,
                                        const SubjectKeys& keys, bool tagged) {
    ReviewIntegralDetail::List list;
    std::int64_t position = 0;
    for (const kit::Value& row : rows.items()) {
        auto item = kit::make<ReviewIntegralDetail>();
        item->name = displayText(row["name"]);
        item->no = displayText(row["id"]);
        item->type = integerOf(row["type"]);
        item->creditScore = integerOf(row[keys.creditScore]);
        item->auditCycle = integerOf(row[keys.auditCycle]);
        item->auditFee = integerOf(row["auditFee"]);
        item->period = integerOf(row["period"]);
        // Derived, not read from the row: 10 points at 50 per point give 500.
        item->creditLimit = productOf(item->creditScore, perPoint);
        item->descriptionStr = displayText(row["description"]);
        // Untagged records keep the default Tag of 0, so there it says nothing about position.
        if (tagged) {
            item->Tag = position;
            item->Checked = 0;
        }
        ++position;
        list.push_back(std::move(item));
    }
    return list;
}

}  // namespace

ReviewIntegralDetail::List ReviewIntegralDetail::fromIntegralReply(const kit::Value& reply) {
    return subjectsFrom(reply["list"]["page"], replyInteger(reply["creditLimit"]),
                        SubjectKeys{"credit_score", "audit_cycle"}, false);
}

ReviewIntegralDetail::List ReviewIntegralDetail::fromSubjectReply(const kit::Value& reply) {
    return subjectsFrom(reply["list"], replyInteger(reply["creditLimit"]),
                        SubjectKeys{"creditScore", "auditCycle"}, true);
}

ReviewIntegralDetail::List ReviewIntegralDetail::fromApplicationReply(const kit::Value& reply) {
    List list;
    for (const kit::Value& row : reply["auditItems"].items()) {
        auto item = kit::make<ReviewIntegralDetail>();
        item->name = displayText(row["name"]);
        item->stateStr = displayText(row["strStatus"]);
        list.push_back(std::move(item));
    }
    return list;
}

std::string ReviewIntegralDetail::kindWord(std::int64_t type) {
    switch (type) {
        case 1:
            return "图片";
        case 2:
            return "文本";
        case 3:
            return "视频";
        case 4:
            return "音频";
        case 5:
            return "表格";
        default:
            return "";
    }
}

}  // namespace mw
