#include "screen/change_ledger_voice.h"

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "kit/ui/alert_view.h"
#include "kit/widgets/banner.h"

namespace mw {

namespace {

// The question up, and what runs if it goes without the person's yes.
struct Asking {
    std::weak_ptr<kit::AlertView> alert;
    std::function<void()> declined;

    // Whichever way it goes without a yes, its "no" runs once.
    void decline() {
        if (const auto run = std::exchange(declined, nullptr)) run();
    }
};

}  // namespace

ChangeLedger::Voice changeLedgerVoice() {
    auto asking = std::make_shared<Asking>();
    return {
        .say = [](const std::string& text) { kit::Banner::showError(text); },
        .sayDone = [](const std::string& text) { kit::Banner::showSuccess(text); },
        .confirm =
            [asking](const std::string& title, const std::string& message, const std::string& go,
                     std::function<void()> again, std::function<void()> declined) {
                auto alert =
                    kit::make<kit::AlertView>(title, message, std::weak_ptr<kit::AlertViewDelegate>(),
                                              change_words::kCancel, std::vector<std::string>{go});
                asking->alert = alert;
                asking->declined = std::move(declined);
                const auto decline = [asking] { asking->decline(); };
                // Let go of unanswered (a lock that ended for someone
                // else), it is declined as its 取消 would.
                alert->declined = decline;
                alert->showWithHandler([again = std::move(again), decline](kit::AlertView& shown, int index) {
                    if (index == shown.firstOtherButtonIndex()) {
                        again();
                    } else {
                        decline();
                    }
                });
            },
        .unask =
            [asking] {
                // Waiting under a lock it goes too: given back after the
                // unlock it would ask about a change already settled.
                const auto alert = asking->alert.lock();
                if (!alert || (!alert->isVisible() && !alert->isHeld())) return;
                alert->dismissWithClickedButtonIndex(alert->cancelButtonIndex, false);
                asking->decline();
            },
        .tell =
            [](const std::string& text) {
                kit::make<kit::AlertView>("提示", text, std::weak_ptr<kit::AlertViewDelegate>(), "知道了",
                                          std::vector<std::string>{})
                    ->show();
            }};
}

}  // namespace mw
