/*
 * Reads a status reply into an address and a flag: status 0 gives false, 2 gives true.
 */
#include "security/safe_email.h"

#include "net/reply.h"

namespace mw {

SafeEmail SafeEmail::fromReply(const kit::Value& reply) {
    SafeEmail safeEmail;
    safeEmail.emailAddress = displayText(reply["emailaddress"]);
    safeEmail.status = replyInteger(reply["status"]) != 0;
    return safeEmail;
}

}  // namespace mw
