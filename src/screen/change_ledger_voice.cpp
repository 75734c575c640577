#include "screen/change_ledger_voice.h"

#include <memory>
#include <string>
#include <vector>

#include "kit/ui/alert_view.h"
#include "kit/widgets/banner.h"

namespace mw {

ChangeLedger::Voice changeLedgerVoice() {
    auto asking = std::make_shared<std::weak_ptr<kit::AlertView>>();
    return {.say = [](const std::string& text) { kit::Banner::showError(text); },
            .sayDone = [](const std::string& text) { kit::Banner::showSuccess(text); },
            .confirm =
                [asking](const std::string& title, const std::string& message, const std::string& go,
                         std::function<void()> again) {
                    auto alert =
                        kit::make<kit::AlertView>(title, message, std::weak_ptr<kit::AlertViewDelegate>(),
                                                  change_words::kCancel, std::vector<std::string>{go});
                    alert->showWithHandler([again = std::move(again)](kit::AlertView& shown, int index) {
                        if (index == shown.firstOtherButtonIndex()) again();
                    });
                    *asking = alert;
                },
            .unask =
                [asking] {
                    if (const auto alert = asking->lock())
                        alert->dismissWithClickedButtonIndex(alert->cancelButtonIndex, false);
                },
            .tell =
                [](const std::string& text) {
                    kit::make<kit::AlertView>("提示", text, std::weak_ptr<kit::AlertViewDelegate>(), "知道了",
                                              std::vector<std::string>{})
                        ->show();
                },
            .wordsShown = [] { return kit::Banner::shared()->generation(); }};
}

}  // namespace mw
