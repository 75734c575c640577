#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "kit/foundation/json.h"

namespace mw {

// One audit subject as the material's detail reports it (an element of the
// detail's "items").
class ReviewCourseDetails {
  public:
    // A missing, null or mistyped member reads as empty text or 0; a date
    // that was not sent stays unset.
    static ReviewCourseDetails fromRecord(const kit::Value& record);

    std::string auditItemName;
    std::int64_t status = 0;
    std::int64_t period = 0;
    std::int64_t creditScore = 0;
    // The material's key for the submit; empty when the item has none.
    std::string signId;
    // "yyyy-MM-dd"; unset when the server sent no date.
    std::optional<std::string> expireTime;
    std::optional<std::string> time;
    std::optional<std::string> auditTime;
    // Picture paths of the loan types the subject serves, as sent.
    std::vector<std::string> productNames;
    // The server sends none of these: the opinion comes with the reply itself.
    std::int64_t subjectId = 0;
    std::int64_t creditCycle = 0;
    std::string suggestion;
};

}  // namespace mw
