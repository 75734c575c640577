#pragma once

#include <string>

#include "kit/foundation/json.h"

namespace mw {

// One question put to a bid's borrower, with the first answer to it.
struct Questions {
    static constexpr const char* kNoAnswer = "暂无回复";

    std::string question;
    // The first answer's text, or kNoAnswer.
    std::string answerStr;
    // The name the server gives with the question.
    std::string answerName;
    // "yyyy-MM-dd HH:mm:ss" in the device's zone.
    std::string answerTime;

    // A question of the list reply: "content", "name", "time" (a server time
    // object) and "bidAnswerList", of which only the first answer's "content"
    // shows. A list that is missing, null, empty or not a list reads as no
    // answer; any other member that is missing or null reads as empty text.
    static Questions fromQuestion(const kit::Value& item);
};

}  // namespace mw
