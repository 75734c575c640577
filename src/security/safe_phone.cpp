/*
 * Reads a safe-phone reply into a number and a flag; status 0 gives false, 2 true.
 */
#include "security/safe_phone.h"

#include "net/reply.h"

namespace mw {

SafePhone SafePhone::fromReply(const kit::Value& reply) {
    SafePhone safePhone;
    safePhone.phone = displayText(reply["phoneNum"]);
    safePhone.status = replyInteger(reply["status"]) != 0;
    return safePhone;
}

}  // namespace mw
