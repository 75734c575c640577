#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "kit/foundation/json.h"

namespace mw {

// One of the borrower's audit materials as the material list delivers it.
class LiteratureAudit {
  public:
    // One element of the list's "page"; a missing, null or mistyped member
    // reads as empty text or 0, and a date that is not there stays unset.
    static LiteratureAudit fromRecord(const kit::Value& record);

    std::string name;
    std::string no;
    std::int64_t status = 0;
    std::string strStatus;
    // "yyyy-MM-dd"; unset when the server sent no date.
    std::optional<std::string> expireTime;
    std::optional<std::string> auditTime;
    std::optional<std::string> time;
    // The key the material's detail is asked for by; empty when the row has none.
    std::string mark;
    std::int64_t creditScore = 0;
    std::int64_t period = 0;
};

}  // namespace mw
