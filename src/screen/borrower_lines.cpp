/*
 * Turns a reply into display lines: four personal ones first, each keeping its slot even when
 * blank, then the lookup lines, whose number depends on the matches. Positions after the fourth
 * are therefore not fixed. Lookups compare ids as integers through codeOf, so a code sent as text
 * can match an id sent as a number.
 */
#include "screen/borrower_lines.h"

#include <optional>

#include "kit/foundation/format.h"
#include "kit/foundation/text.h"
#include "net/reply.h"

namespace mw {

namespace {

constexpr std::size_t kShownLead = 6;
constexpr std::size_t kMaskedLength = 8;
constexpr const char* kMask = "********";

// A code or an id as an integer: a number, or a text that holds one.
std::optional<std::int64_t> codeOf(const kit::Value& value) {
    // The text is checked to be an optional minus and digits before it is converted, so "12a",
    // "1.5" and a lone "-" give no code instead of a partial number.
    const auto text = replyText(value);
    if (!text || text->empty()) return std::nullopt;
    const std::size_t start = (*text)[0] == '-' ? 1 : 0;
    if (start == text->size()) return std::nullopt;
    for (std::size_t i = start; i < text->size(); ++i) {
        if ((*text)[i] < '0' || (*text)[i] > '9') return std::nullopt;
    }
    return replyInteger(value);
}

}  // namespace

std::string maskedIdNumber(std::string_view number) {
    if (kit::text::length16(number) <= kShownLead) return std::string(number);
    // For example, "ABCDEF12345678WXYZ" becomes "ABCDEF********WXYZ": 6 characters kept, 8 masked,
    // 4 kept.
    return kit::text::replace16(number, kShownLead, kMaskedLength, kMask);
}

std::vector<std::string> borrowerPersonLines(const kit::Value& reply) {
    std::vector<std::string> lines;
    const auto realName = replyText(reply["realName"]);
    lines.push_back(realName && !realName->empty()
                        ? kit::format("真实姓名: %@***", kit::text::substring16(*realName, 0, 1))
                        : std::string());
    const auto sex = replyText(reply["sex"]);
    lines.push_back(sex ? kit::format("性别: %@", *sex) : std::string());
    lines.push_back(reply["age"].isNumber() ? kit::format("年龄: %@", displayText(reply["age"]))
                                            : std::string());
    const auto idNo = replyText(reply["idNo"]);
    lines.push_back(idNo ? kit::format("身份证号: %@", maskedIdNumber(*idNo)) : std::string());
    return lines;
}

std::vector<std::string> namesWithId(const kit::Value& list, const kit::Value& code) {
    std::vector<std::string> names;
    const auto wanted = codeOf(code);
    // Two empty optionals compare equal, so without this return a missing code would match every
    // entry whose own id is unusable.
    if (!wanted) return names;
    for (const kit::Value& entry : list.items()) {
        if (codeOf(entry["id"]) == wanted) names.push_back(displayText(entry["name"]));
    }
    return names;
}

std::vector<std::string> borrowerInfoLines(const kit::Value& reply) {
    std::vector<std::string> lines = borrowerPersonLines(reply);
    const struct {
        const char* pattern;
        const char* list;
        const char* code;
    } lookups[] = {
        {"户口所在省份: %@", "provinceList", "registedPlacePro"},
        {"户口所在地: %@", "cityList", "registedPlaceCity"},
        {"最高学历: %@", "educationsList", "higtestEdu"},
        {"婚姻情况: %@", "maritalsList", "maritalStatus"},
        {"购房情况: %@", "housesList", "housrseStatus"},
        {"购车情况: %@", "carList", "CarStatus"},
    };
    for (const auto& lookup : lookups) {
        // Entries sharing the id give a line each, and a lookup without a match adds nothing, not
        // even a blank line.
        for (const std::string& name : namesWithId(reply[lookup.list], reply[lookup.code]))
            lines.push_back(kit::format(lookup.pattern, name));
    }
    return lines;
}

}  // namespace mw
