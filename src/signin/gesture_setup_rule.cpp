/*
 * Judges one finished drawing at a time. The length check comes first, so a short drawing is never
 * kept, and the size of the kept list tells a first drawing from its confirmation.
 */
#include "signin/gesture_setup_rule.h"

#include "signin/lock_screen_look.h"

namespace mw {

namespace {
// With nine nodes every tag is one digit: four nodes make seven characters.
constexpr std::size_t kShortestCode = 7;
}  // namespace

GestureSetupRule::Outcome GestureSetupRule::accept(const std::string& passcode, kit::View& screenView,
                                                   kit::Label& againLabel) {
    if (auto title = screenView.viewWithTag(kTagTitleLine)) title->removeFromSuperview();

    if (passcode.size() < kShortestCode) {
        againLabel.setText(kTooShort);
        shakeAnimationForView(againLabel);
        return Outcome::TooShort;
    }
    passwordArr.insert(passwordArr.begin(), passcode);
    if (passwordArr.size() == 1) {
        againLabel.setText(kConfirm);
        return Outcome::Confirm;
    }
    // A match leaves both drawings in the list, so a later one makes three and stops here until
    // reset() runs.
    if (passwordArr.size() != 2) return Outcome::Ignored;
    if (passwordArr[0] == passwordArr[1]) return Outcome::Matched;
    againLabel.setText(kDiffered);
    shakeAnimationForView(againLabel);
    reset();
    return Outcome::Differed;
}

}  // namespace mw
