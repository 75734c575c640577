#include "net/change_evidence.h"

namespace mw {

std::vector<ChangeEvidence> moneyEvidence() {
    return {};
}

}  // namespace mw
