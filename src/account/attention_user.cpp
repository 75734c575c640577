#include "account/attention_user.h"

#include "common/image_address.h"
#include "net/reply.h"

namespace mw {

AttentionUser AttentionUser::fromListRow(const kit::Value& row) {
    AttentionUser user;
    user.attentionUserId = kit::intValue(row["attention_user_id"]);
    user.attentionUserPhoto = imageAddress(row["attention_user_photo"]);
    user.attentionUserName = displayText(row["attention_user_name"]);
    user.sign = displayText(row["sign"]);
    user.signAttentionUserId = displayText(row["signAttentionUserId"]);
    user.userId = kit::intValue(row["user_id"]);
    user.uId = kit::intValue(row["id"]);
    return user;
}

}  // namespace mw
