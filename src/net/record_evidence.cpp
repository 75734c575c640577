#include "net/change_evidence.h"

namespace mw {

std::vector<ChangeEvidence> recordEvidence() {
    return {};
}

}  // namespace mw
