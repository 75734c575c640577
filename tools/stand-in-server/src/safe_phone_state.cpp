/*
 * Accepts a change from the moment of the proof through exactly ten minutes later; a time before
 * the proof, as after a clock is set back, is refused.
 */
#include "safe_phone_state.h"

namespace standin {

bool SafePhoneState::mayChange(TimePoint now) const {
    return provedAt_ && now >= *provedAt_ && now - *provedAt_ <= kProofLasts;
}

}  // namespace standin
