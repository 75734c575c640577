/*
 * Tells whether a step's latest pass still counts: one exactly kLasts old does, one dated after
 * `now` does not.
 */
#include "security_checks.h"

namespace standin {

bool SecurityChecks::passedLately(Step step, TimePoint now) const {
    const auto found = passedAt_.find(step);
    return found != passedAt_.end() && now >= found->second && now - found->second <= kLasts;
}

}  // namespace standin
