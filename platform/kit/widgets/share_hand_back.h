#pragma once

#include <memory>
#include <string>

#include "kit/foundation/object.h"

namespace kit {

// A URL another application handed back to this one and the application
// passed on to the share kit, with the kit's answer.
struct ShareHandBack {
    std::string url;
    std::string sourceApplication;
    // Whether a registered service took it.
    bool taken = false;
    // Whom WeChat's replies would go to.
    std::weak_ptr<Object> weChatDelegate;
};

}  // namespace kit
