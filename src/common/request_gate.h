#pragma once

#include <memory>

#include "kit/net/data_task.h"

namespace mw {

// One tap, one request. An action that sends an operation that moves money,
// changes the account or changes the server's records asks its gate before it
// does anything and hands it the request it sent: the gate stays shut while
// that request is out, and opens again once it has ended, whether answered,
// failed or cancelled; nothing sent (no network) leaves it open. A screen that
// leaves after an accepted reply shuts the gate for good, so a tap in the
// moments before it has gone sends nothing; the gate goes with the screen.
//
// The gate changes nothing a user sees: an impatient second tap simply does
// nothing. A load that must not go out twice (asked again on each appearance
// until it has arrived) keeps a gate the same way.
//
//     void PayViewController::payClick() {
//         if (!payGate.isOpen()) return;
//         ...checks...
//         payGate.hold(client().requestGet(kServicePath, parameters, kRequestPay));
//     }
//     ...an accepted reply, then the screen leaves: payGate.shut();
class RequestGate {
  public:
    // Whether the action may run: no request of it is out and it was not shut.
    bool isOpen() const;
    // The request the action sent (nullptr: nothing was sent).
    void hold(std::shared_ptr<kit::DataTask> task);
    // Shut for good: the accepted action's screen is on its way out.
    void shut() { shut_ = true; }

  private:
    std::shared_ptr<kit::DataTask> pending_;
    bool shut_ = false;
};

}  // namespace mw
