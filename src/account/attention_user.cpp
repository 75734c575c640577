/*
 * Turns one list row into a record in a single pass, sending ids, photo and texts each through
 * their own reader.
 */
#include "account/attention_user.h"

#include "net/reply.h"
#include "screen/image_address.h"

namespace mw {

AttentionUser AttentionUser::fromListRow(const kit::Value& row) {
    AttentionUser user;
    user.attentionUserId = replyInt(row["attention_user_id"]);
    user.attentionUserPhoto = imageAddress(row["attention_user_photo"]);
    user.attentionUserName = displayText(row["attention_user_name"]);
    user.sign = displayText(row["sign"]);
    user.signAttentionUserId = displayText(row["signAttentionUserId"]);
    user.userId = replyInt(row["user_id"]);
    // The row's own "id" is the follow, the value a stop later sends.
    user.uId = replyInt(row["id"]);
    return user;
}

}  // namespace mw
