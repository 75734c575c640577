/*
 * Names each way a share can end, with "cancel" as the fallback for a value outside the enum.
 */
#include "kit/widgets/share_result.h"

namespace kit {

const char* toString(ShareState state) {
    switch (state) {
        case ShareState::Success:
            return "success";
        case ShareState::Failure:
            return "failure";
        case ShareState::Cancel:
            return "cancel";
    }
    return "cancel";
}

}  // namespace kit
