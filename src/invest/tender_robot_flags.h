#pragma once

namespace mw {

// What the tender robot screen remembers from one opening to the next, for
// the whole run: whether the robot is off (the start button offers to start
// it) and whether the form is empty (the fill button offers "一键完成" and a
// start is refused). Both start set; a load reply sets them again.
class TenderRobotFlags {
  public:
    static TenderRobotFlags& shared();
    // Back to the state of a fresh run.
    static void reset();

    bool robotOff = true;
    bool formEmpty = true;
};

}  // namespace mw
