#pragma once

#include <string>

namespace mw {

class GestureLockView;

// What a gesture pad tells the screen that owns it. Each report carries the
// passcode: the tags of the nodes reached so far, in order, joined with ",".
// Every report is optional; the lock screens act on the end alone.
class GestureLockViewDelegate {
  public:
    virtual ~GestureLockViewDelegate() = default;
    // The first node of a gesture was reached (the passcode is its tag alone).
    virtual void gestureLockViewDidBeginWithPasscode(GestureLockView& /*lockView*/,
                                                     const std::string& /*passcode*/) {}
    // The finger was lifted after at least one node was reached.
    virtual void gestureLockViewDidEndWithPasscode(GestureLockView& /*lockView*/,
                                                   const std::string& /*passcode*/) {}
    // The touch was cancelled after at least one node was reached.
    virtual void gestureLockViewDidCanceledWithPasscode(GestureLockView& /*lockView*/,
                                                        const std::string& /*passcode*/) {}
};

}  // namespace mw
