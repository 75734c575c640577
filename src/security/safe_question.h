#pragma once

#include <cstdint>
#include <string>

#include "kit/foundation/json.h"

namespace mw {

// A safety question: one entry of the server's question list (rowId and
// question), or the user's three questions as the question reading answers
// them (question1 to question3). The answers never stay on the client; the
// answer members are carried for symmetry only.
class SafeQuestion {
  public:
    // One of the user's questions as a reply gave it. Only a text counts as
    // set and only JSON null as not set; anything else (no reply yet, a
    // missing member, a number) is unknown, and a screen then takes neither
    // the set nor the unset road.
    struct Asked {
        enum class Kind { Unknown, Unset, Text };

        static Asked fromValue(const kit::Value& value);

        bool isText() const { return kind == Kind::Text; }
        bool isUnset() const { return kind == Kind::Unset; }

        Kind kind = Kind::Unknown;
        std::string text;
    };

    // The user's questions from a successful question reading.
    static SafeQuestion fromReply(const kit::Value& reply);
    // An entry of the question list: "id" read as an integer, "name" as text
    // (empty when it is not text).
    static SafeQuestion fromListItem(const kit::Value& item);

    // Whether all three questions are set, or all three are not.
    bool allSet() const;
    bool noneSet() const;

    std::int64_t rowId = 0;
    std::string question;
    Asked question1;
    std::string answer1;
    Asked question2;
    std::string answer2;
    Asked question3;
    std::string answer3;
};

}  // namespace mw
