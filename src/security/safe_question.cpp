/*
 * Turns replies into safety questions, keeping a question that is null apart from one that could
 * not be read, so screens can tell them apart.
 */
#include "security/safe_question.h"

#include "net/reply.h"

namespace mw {

// A value neither null nor text keeps the default kind, Unknown; an empty string still counts as
// Text.
SafeQuestion::Asked SafeQuestion::Asked::fromValue(const kit::Value& value) {
    Asked asked;
    if (value.isNull()) {
        asked.kind = Kind::Unset;
    } else if (value.isString()) {
        asked.kind = Kind::Text;
        asked.text = value.json()->get<std::string>();
    }
    return asked;
}

SafeQuestion SafeQuestion::fromReply(const kit::Value& reply) {
    SafeQuestion safeQuestion;
    safeQuestion.question1 = Asked::fromValue(reply["question1"]);
    safeQuestion.question2 = Asked::fromValue(reply["question2"]);
    safeQuestion.question3 = Asked::fromValue(reply["question3"]);
    return safeQuestion;
}

SafeQuestion SafeQuestion::fromListItem(const kit::Value& item) {
    SafeQuestion entry;
    entry.rowId = replyInteger(item["id"]);
    const kit::Value name = item["name"];
    if (name.isString()) entry.question = name.json()->get<std::string>();
    return entry;
}

bool SafeQuestion::allSet() const {
    return question1.isText() && question2.isText() && question3.isText();
}

// Not the opposite of allSet: with one text and two nulls both answer false.
bool SafeQuestion::noneSet() const {
    return question1.isUnset() && question2.isUnset() && question3.isUnset();
}

}  // namespace mw
