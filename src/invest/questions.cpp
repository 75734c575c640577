#include "invest/questions.h"

#include "common/server_time_text.h"
#include "net/reply.h"

namespace mw {

Questions Questions::fromQuestion(const kit::Value& item) {
    Questions record;
    record.question = displayText(item["content"]);
    const auto answers = item["bidAnswerList"].items();
    record.answerStr = answers.empty() ? kNoAnswer : displayText(answers.front()["content"]);
    record.answerName = displayText(item["name"]);
    // The 24-hour clock: there is no AM/PM mark to tell 3:30 from 15:30.
    record.answerTime = serverTimeText(item["time"], "yyyy-MM-dd HH:mm:ss");
    return record;
}

}  // namespace mw
