#include "common/request_gate.h"

namespace mw {

bool RequestGate::isOpen() const {
    if (shut_) return false;
    // A cancelled task reports later, on the main loop; the action may run
    // again at once, as it was given up.
    return !pending_ || pending_->isFinished() || pending_->state() == kit::DataTask::State::Cancelled;
}

void RequestGate::hold(std::shared_ptr<kit::DataTask> task) {
    pending_ = std::move(task);
}

}  // namespace mw
