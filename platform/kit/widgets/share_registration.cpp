/*
 * Gives each registration kind a fixed text name.
 */
#include "kit/widgets/share_registration.h"

namespace kit {

const char* toString(ShareRegistration::Kind kind) {
    switch (kind) {
        case ShareRegistration::Kind::App:
            return "app";
        case ShareRegistration::Kind::WeChat:
            return "weChat";
        case ShareRegistration::Kind::SinaWeibo:
            return "sinaWeibo";
        case ShareRegistration::Kind::QZone:
            return "qzone";
        case ShareRegistration::Kind::QQ:
            return "qq";
        case ShareRegistration::Kind::Mail:
            return "mail";
        case ShareRegistration::Kind::SMS:
            return "sms";
    }
    // Reached only by a value outside the enum. Having no default case lets a compiler warn when a
    // new kind has no name.
    return "app";
}

}  // namespace kit
