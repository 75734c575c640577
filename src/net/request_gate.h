#pragma once

#include <memory>
#include <vector>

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
// request cancelled after it went out, a reply that could not be read) leaves
// the outcome unknown: the server may have acted. A change of the service
// is then in the app-wide ChangeLedger's keeping, which outlives the screen
// and the launch: the gate opens, and the next tap is the ledger's to answer
// (it says why nothing goes, or asks the person to confirm a send past the
// unknown outcome). Any other change (an upload) keeps the gate shut until the
// screen has read back the state the action changes (readBack()), or until it
// is left and opened again. A request held by such a gate is not cancelled by
// its client's cancel(), which screens call when they are merely covered.
//
// The gate itself changes nothing a user sees: an impatient second tap while
// the first is out simply does nothing. A load that must not go out twice (asked again on each appearance
// until it has arrived) keeps a gate of kind Load: whatever ends it opens it.
//
// A list's pull-to-refresh is the other way round: a pull while the list's
// load is out means the user no longer waits for it (a stalled reply would
// hold the list until the transport's time-out). The list keeps its loads in
// a gate of kind Load, and its pull gives them up (giveUp()) before it asks
// again; a reply is the list's only while its task is the one held (holds()).
// A change is never given up, and a pull sends no change again.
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
    // What a change whose reply was lost waits for before it may go again.
    enum class AfterLoss {
        // Nothing of the gate's own (the ledger of changes guards what must not
        // go twice).
        Nothing,
        // The screen's read of the state back (readBack()): its next write is
        // built from that state, so one built before it would undo it.
        ReadBack,
    };

    RequestGate() = default;
    explicit RequestGate(Kind kind) : kind_(kind) {}
    RequestGate(Kind kind, AfterLoss afterLoss) : kind_(kind), afterLoss_(afterLoss) {}

    // Whether the action may run: no request of it is out, none was lost
    // without the state read back since, and it was not shut.
    bool isOpen() const;
    // The request the action sent (nullptr: nothing was sent; a gate of kind
    // Load then goes on holding the load it held).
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

    // Kind Load: every load handed to the gate that is still out is cancelled
    // (each reports the cancellation, which shows nothing), and the gate opens.
    // Kind Change: nothing; the server may act on a change whether or not its
    // reply is heard.
    void giveUp();
    // Whether `task` is the request held now: a reply of another (a load given
    // up, or overtaken by one sent after it) is not the one the screen waits for.
    bool holds(const std::shared_ptr<kit::DataTask>& task) const { return task && task == pending_; }

    // Whether `task` is a change some gate holds: its client does not cancel it.
    static bool holdsChange(const std::shared_ptr<kit::DataTask>& task);

  private:
    Kind kind_ = Kind::Change;
    AfterLoss afterLoss_ = AfterLoss::Nothing;
    std::shared_ptr<kit::DataTask> pending_;
    // Kind Load: loads held before pending_ that were still out when it came.
    std::vector<std::weak_ptr<kit::DataTask>> earlierLoads_;
    bool shut_ = false;
};

// Whether a request that ended with `error` may have reached the server: all
// but one the client refused to sign or could not write down (which was never
// sent).
bool mayHaveReachedServer(const kit::Error& error);

}  // namespace mw
