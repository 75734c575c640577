#pragma once

#include <memory>

#include "kit/ui/button.h"
#include "kit/ui/text_field.h"
#include "net/http_client_delegate.h"
#include "net/net_work_client.h"
#include "net/request_gate.h"
#include "screen/plain_view_controller.h"

namespace mw {

// "安全邮箱设置", the new address: "保存并激活" saves it and the server mails
// an activation link to it. A save tells the security centre ("updatelist"
// "2") and goes back to the check screen.
class SetSafeEmailTwoViewController : public PlainViewController,
                                      public HTTPClientDelegate,
                                      public kit::TextFieldDelegate {
  public:
    static constexpr int kRequestSave = 110;
    static constexpr double kPopDelay = 0.6;

    ~SetSafeEmailTwoViewController() override;

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;

    void initView();
    // "保存并激活".
    void ChangeBtnClick();
    void backClick();
    void ControlAction();

    std::shared_ptr<kit::TextField> safeEmailtextfield;
    std::shared_ptr<kit::Button> saveBtn;
    std::shared_ptr<NetWorkClient> requestClient;

    // kit::TextFieldDelegate.
    bool textFieldShouldReturn(kit::TextField& textField) override;

    // HTTPClientDelegate.
    void httpResponseSuccess(NetWorkClient& client, const std::shared_ptr<kit::DataTask>& task,
                             const kit::Json& reply) override;
    void networkError() override;

  private:
    RequestGate saveGate_;
};

}  // namespace mw
