#include "net/request_gate.h"

#include <algorithm>
#include <vector>

#include "net/change_ledger.h"
#include "net/change_recorder.h"
#include "net/corvane_general_rest_gateway.h"

namespace mw {

namespace {

// The changes gates hold, for their clients' cancel(); the main loop's only.
// Weak, so a change that has ended and been let go leaves no trace.
std::vector<std::weak_ptr<kit::DataTask>>& heldChanges() {
    static std::vector<std::weak_ptr<kit::DataTask>> held;
    return held;
}

// A change that ended without an answer of the server's: no reply, or a
// status no answer of the service comes with (an error of the server's or of
// one on the way, which may have come after the service acted).
bool endedUnanswered(const kit::DataTask& task) {
    if (task.state() == kit::DataTask::State::Cancelled) return true;
    if (!task.isFinished()) return false;
    if (task.error()) return mayHaveReachedServer(*task.error());
    // A reply that came but could not be read says nothing of what the server did.
    if (ChangeLedger::shared().lostReply(task.identifier())) return true;
    return task.response() && (task.response()->status < 200 || task.response()->status > 299);
}

}  // namespace

bool mayHaveReachedServer(const kit::Error& error) {
    return error.domain != CorvaneGeneralRestGateway::kErrorDomain &&
           error.domain != ChangeRecorder::kErrorDomain;
}

bool RequestGate::isOpen() const {
    if (shut_) return false;
    if (!pending_) return true;
    if (kind_ == Kind::Load) {
        // A load given up may be asked again at once.
        return pending_->isFinished() || pending_->state() == kit::DataTask::State::Cancelled;
    }
    if (!pending_->isFinished()) return false;
    // A change the ledger carried is guarded by it from here on, on every
    // screen: a tap says in words why it cannot go, or asks to confirm a send
    // past an unknown outcome.
    if (!endedUnanswered(*pending_)) return true;
    return afterLoss_ == AfterLoss::Nothing && ChangeLedger::shared().carried(pending_->identifier());
}

void RequestGate::hold(std::shared_ptr<kit::DataTask> task) {
    if (kind_ == Kind::Load) {
        // Nothing sent (no network): the load sent last is still the one to read.
        if (!task) return;
        std::erase_if(earlierLoads_, [](const std::weak_ptr<kit::DataTask>& each) {
            const auto load = each.lock();
            return !load || load->isFinished();
        });
        if (pending_ && !pending_->isFinished() && pending_ != task) earlierLoads_.push_back(pending_);
    }
    pending_ = std::move(task);
    if (kind_ != Kind::Change || !pending_) return;
    auto& held = heldChanges();
    std::erase_if(held, [](const std::weak_ptr<kit::DataTask>& each) { return each.expired(); });
    held.push_back(pending_);
}

void RequestGate::giveUp() {
    if (kind_ != Kind::Load) return;
    for (const auto& each : earlierLoads_) {
        if (const auto load = each.lock()) load->cancel();
    }
    earlierLoads_.clear();
    if (pending_) pending_->cancel();
}

bool RequestGate::lost(const std::shared_ptr<kit::DataTask>& task) const {
    return kind_ == Kind::Change && task && task == pending_ && endedUnanswered(*task);
}

bool RequestGate::awaitsOutcome() const {
    return kind_ == Kind::Change && pending_ && (!pending_->isFinished() || endedUnanswered(*pending_));
}

void RequestGate::readBack(const std::shared_ptr<kit::DataTask>& load) {
    if (!pending_ || !load || load == pending_) return;
    if (!pending_->isFinished() || load->identifier() < pending_->identifier()) return;
    if (endedUnanswered(*pending_)) pending_.reset();
}

bool RequestGate::holdsChange(const std::shared_ptr<kit::DataTask>& task) {
    if (!task) return false;
    const auto& held = heldChanges();
    return std::any_of(held.begin(), held.end(),
                       [&](const std::weak_ptr<kit::DataTask>& each) { return each.lock() == task; });
}

}  // namespace mw
