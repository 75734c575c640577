#include "net/server_settings.h"

#include "kit/foundation/bundle.h"

namespace mw {

std::string serverBaseAddress() {
    return kit::Bundle::main().setting("serverBaseAddress");
}

std::string signingKey() {
    return kit::Bundle::main().setting("signingKey");
}

}  // namespace mw
