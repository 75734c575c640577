#pragma once

#include <memory>

#include "kit/ui/button.h"
#include "kit/ui/label.h"
#include "net/http_client_delegate.h"
#include "net/net_work_client.h"
#include "screen/plain_view_controller.h"
#include "security/safe_email.h"

namespace mw {

// "安全邮箱设置", the safe e-mail's status page: the address, whether it is
// activated, and one button that activates it (the activation page) or,
// once activated and with safety questions set, changes it after the
// safety answers were checked.
class SetSafeEMailViewController : public PlainViewController, public HTTPClientDelegate {
  public:
    static constexpr int kRequestStatus = 109;

    ~SetSafeEMailViewController() override;

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;

    void initView();
    // Reads the address and its state.
    void requestData();
    // "修 改" / "激 活".
    void changeBtnClick();
    void backClick();

    // Input, set before the push: whether the user has safety questions
    // (only then may an activated address change).
    bool isSafeQuestion = false;

    // No address, not activated, until a status reply succeeds.
    SafeEmail safeEmail;
    std::shared_ptr<kit::Label> emaillabel;
    std::shared_ptr<kit::Label> statulabel;
    std::shared_ptr<kit::Button> changeBtn;
    // While the status request is under way the button does nothing.
    bool isLoading = false;
    std::shared_ptr<NetWorkClient> requestClient;

    // HTTPClientDelegate.
    void startRequest() override;
    void httpResponseSuccess(NetWorkClient& client, const std::shared_ptr<kit::DataTask>& task,
                             const kit::Json& reply) override;
    void httpResponseFailure(NetWorkClient& client, const std::shared_ptr<kit::DataTask>& task,
                             const kit::Error& error) override;
    void networkError() override;
};

}  // namespace mw
