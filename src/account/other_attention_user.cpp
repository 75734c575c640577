/*
 * Turns one follow-list row into a value object, reading the two ids through replyInt and the four
 * texts through displayText, with no check of the row beforehand.
 */
#include "account/other_attention_user.h"

#include "net/reply.h"

namespace mw {

OtherAttentionUser OtherAttentionUser::fromListRow(const kit::Value& row) {
    OtherAttentionUser user;
    user.attentionUserId = replyInt(row["attention_user_id"]);
    user.attentionUserPhoto = displayText(row["attention_user_photo"]);
    user.attentionUserName = displayText(row["attention_user_name"]);
    user.sign = displayText(row["sign"]);
    user.signAttentionUserId = displayText(row["signAttentionUserId"]);
    user.userId = replyInt(row["user_id"]);
    return user;
}

}  // namespace mw
