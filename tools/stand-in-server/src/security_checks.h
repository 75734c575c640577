#pragma once

#include <chrono>
#include <map>

namespace standin {

// The verification steps the demo lender passed lately. The changes that
// follow them (new safety questions, a new e-mail address, a phone bound,
// the deal password set again) carry no proof of the step, so the server
// keeps the order itself: a change is accepted only within kLasts of the
// step it needs. Lives for one run.
class SecurityChecks {
  public:
    using TimePoint = std::chrono::system_clock::time_point;
    static constexpr std::chrono::minutes kLasts{10};

    enum class Step {
        SmsCode,        // operation 5: the SMS code sent to the safe phone
        SafeQuestions,  // operation 102: the three safety answers
    };

    void passed(Step step, TimePoint moment) { passedAt_[step] = moment; }
    // Whether `step` was passed no longer than kLasts before `now`.
    bool passedLately(Step step, TimePoint now) const;
    // The change it allowed was made: the step must be passed again.
    void usedUp(Step step) { passedAt_.erase(step); }

  private:
    std::map<Step, TimePoint> passedAt_;
};

}  // namespace standin
