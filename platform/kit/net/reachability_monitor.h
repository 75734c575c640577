#pragma once

namespace kit {

// The process-wide reachability monitor an application starts at launch.
// There is no radio whose changes it could follow (see Reachability): it
// keeps only whether it was started, which tests read and reset.
class ReachabilityMonitor {
  public:
    static ReachabilityMonitor& shared();

    void startMonitoring() { monitoring_ = true; }
    void stopMonitoring() { monitoring_ = false; }
    bool isMonitoring() const { return monitoring_; }

    // Back to a fresh process: not monitoring.
    void reset() { monitoring_ = false; }

  private:
    ReachabilityMonitor() = default;
    bool monitoring_ = false;
};

}  // namespace kit
