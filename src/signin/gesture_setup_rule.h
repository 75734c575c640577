#pragma once

#include <optional>
#include <string>
#include <vector>

#include "kit/ui/alert_view.h"
#include "kit/ui/label.h"
#include "kit/ui/view.h"
#include "user/app_default_util.h"

namespace mw {

// The rule every gesture setup follows: a code of at least four nodes, drawn
// twice the same way. It keeps the drawings accepted so far and answers each
// new one on the screen's message line; storing the code and what follows a
// match are the screen's own.
class GestureSetupRule {
  public:
    // What a drawing came to.
    enum class Outcome {
        // Three nodes or fewer: warned, nothing kept.
        TooShort,
        // The first drawing: kept, the confirmation is asked for.
        Confirm,
        // The confirmation matched the first drawing: the code is passwordArr.front().
        Matched,
        // The confirmation differed: warned, and the setup starts over.
        Differed,
        // A drawing after the setup was complete: kept and otherwise ignored.
        Ignored,
    };

    // The view tagged so on a setup screen goes at the end of the first
    // drawing, whatever its length (the title line it makes way for).
    static constexpr int kTagTitleLine = 103;
    static constexpr const char* kTooShort = "至少连接4个点，请重新输入!";
    static constexpr const char* kConfirm = "请再绘制一遍确认手势密码";
    static constexpr const char* kDiffered = "请重新设置手势密码！";
    // The store could not keep a code that matched.
    static constexpr const char* kNotKeptTitle = "手势密码未能保存";
    static constexpr const char* kNotKept =
        "本机现在无法保存密码，这个手势密码没有设置成功，原来的设置不变。";

    // The accepted drawings, newest first.
    std::vector<std::string> passwordArr;

    // Applies the rule to a drawing's passcode on a screen whose view is
    // `screenView` and whose message line is `againLabel`.
    Outcome accept(const std::string& passcode, kit::View& screenView, kit::Label& againLabel);
    // Back to waiting for a first drawing.
    void reset() { passwordArr.clear(); }
};

// Stores `passcode` as the device's one gesture code (the store ignores
// `account`), off the main loop, the screen's pad shut meanwhile; `stored`
// runs on the main loop once it is kept, unless the screen is gone. One the
// store could not keep is never taken for kept: an alert says so, the setup
// starts over, and `notKept` runs.
template <class Screen>
void storeGestureCode(Screen& screen, const std::optional<std::string>& account, const std::string& passcode,
                      void (Screen::*stored)(), void (Screen::*notKept)()) {
    screen.lockView->userInteractionEnabled = false;
    AppDefaultUtil::sharedInstance()->storeGesturesPassword(
        account, passcode,
        [weak = std::weak_ptr<Screen>(screen.template sharedAs<Screen>()), stored, notKept](bool kept) {
            const auto shown = weak.lock();
            if (!shown) return;
            shown->lockView->userInteractionEnabled = true;
            if (kept) return ((*shown).*stored)();
            shown->setupRule.reset();
            kit::make<kit::AlertView>(GestureSetupRule::kNotKeptTitle, GestureSetupRule::kNotKept,
                                      std::weak_ptr<kit::AlertViewDelegate>(), "确定")
                ->show();
            ((*shown).*notKept)();
        });
}

}  // namespace mw
