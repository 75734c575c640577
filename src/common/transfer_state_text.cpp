/*
 * Turns a numeric transfer status into its Chinese label; an unknown number gives no value, not an
 * empty text.
 */
#include "common/transfer_state_text.h"

namespace mw {

std::optional<std::string> transferStateText(std::int32_t transferStatus) {
    switch (transferStatus) {
        case 0:
            return "正常";
        case 1:
            return "转让中";
        case -1:
            return "已转让出";
        default:
            return std::nullopt;
    }
}

}  // namespace mw
