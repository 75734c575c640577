#include "signin/login_reply.h"

namespace mw {

std::shared_ptr<UserInfo> userInfoFromLoginReply(const kit::Value& /*reply*/) {
    return kit::make<UserInfo>();
}

}  // namespace mw
