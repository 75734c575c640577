#pragma once

#include <memory>

#include "kit/net/data_task.h"

namespace mw {

// One tap, one request. An action that sends an operation that moves money,
// changes the account or changes the server's records asks its gate before it
// does anything and hands it the request it sent: the gate stays shut while
// that request is out. Nothing sent (no network, parameters it would not sign)
// leaves it open, and so does a reply the server gave: accepted or refused, the
// screen has its answer. A screen that leaves after an accepted reply shuts the
// gate for good, so a tap in the moments before it has gone sends nothing; the
// gate goes with the screen.
//
// A reply that never arrived (a time-out, a failure of the connection, the
// request cancelled after it went out) does not open the gate: the server may
// have acted, and a second tap would act twice. The outcome is unknown until
// the screen has read back the state the action changes; it reports that load
// with readBack(). A screen without such a load stays shut until it is left
// and opened again. A request held by such a gate is not cancelled by its
// client's cancel(), which screens call when they are merely covered.
//
// The gate changes nothing a user sees: an impatient second tap simply does
// nothing. A load that must not go out twice (asked again on each appearance
// until it has arrived) keeps a gate of kind Load: whatever ends it opens it.
//
//     void PayViewController::payClick() {
//         if (!payGate.isOpen()) return;
//         ...checks...
//         payGate.hold(client().requestGet(kServicePath, parameters, kRequestPay));
//     }
//     ...a failure: if (payGate.lost(task)) loadBalance();
//     ...the balance loaded: payGate.readBack(task);
//     ...an accepted reply, then the screen leaves: payGate.shut();
class RequestGate {
  public:
    enum class Kind { Change, Load };

    RequestGate() = default;
    explicit RequestGate(Kind kind) : kind_(kind) {}

    // Whether the action may run: no request of it is out, none was lost
    // without the state read back since, and it was not shut.
    bool isOpen() const;
    // The request the action sent (nullptr: nothing was sent).
    void hold(std::shared_ptr<kit::DataTask> task);
    // Shut for good: the accepted action's screen is on its way out.
    void shut() { shut_ = true; }

    // Whether `task` is the change this gate holds and it ended without the
    // server's answer: the screen reads its state back (and shows its failure
    // text) before the action may run again.
    bool lost(const std::shared_ptr<kit::DataTask>& task) const;
    // Whether the change this gate holds is out or was lost and not read back.
    bool awaitsOutcome() const;
    // `load` read back the state the action changes. It counts once the change
    // has ended, for a load sent after the change: one sent before may have
    // been answered before the server acted.
    void readBack(const std::shared_ptr<kit::DataTask>& load);

    // Whether `task` is a change some gate holds: its client does not cancel it.
    static bool holdsChange(const std::shared_ptr<kit::DataTask>& task);

  private:
    Kind kind_ = Kind::Change;
    std::shared_ptr<kit::DataTask> pending_;
    bool shut_ = false;
};

// Whether a request that ended with `error` may have reached the server: all
// but one the client refused to sign (which was never sent).
bool mayHaveReachedServer(const kit::Error& error);

}  // namespace mw
