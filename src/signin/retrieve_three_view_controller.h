#pragma once

#include <memory>

#include "kit/ui/button.h"
#include "kit/ui/text_field.h"
#include "net/http_client_delegate.h"
#include "net/net_work_client.h"
#include "net/request_gate.h"
#include "screen/base_vc.h"

namespace mw {

// The second step of recovering a forgotten login password ("重置密码"): a
// new password for the phone number verified on the screen before (the user
// default "phone"). A reset forgets the remembered password and goes back to
// the first screen of the stack.
class RetrieveThreeViewController : public BaseVC, public HTTPClientDelegate, public kit::TextFieldDelegate {
  public:
    // The kind of request the screen sends, carried by its task's tag.
    static constexpr int kRequestReset = 6;
    // The show/hide button at the end of the password row.
    static constexpr int kTagShowPassword = 100;
    // How long the success banner shows before the pop to the root.
    static constexpr double kPopDelay = 0.6;

    ~RetrieveThreeViewController() override;

    void viewDidLoad() override;
    void viewWillDisappear(bool animated) override;

    std::shared_ptr<kit::TextField> passWindow;
    // Made on the first send.
    std::shared_ptr<NetWorkClient> requestClient;

    // Shows the password, or hides it again.
    void clickTailBtn(kit::Button& sender);
    // "确定".
    void signClick();

    // HTTPClientDelegate.
    void httpResponseSuccess(NetWorkClient& client, const std::shared_ptr<kit::DataTask>& task,
                             const kit::Json& reply) override;
    void httpResponseFailure(NetWorkClient& client, const std::shared_ptr<kit::DataTask>& task,
                             const kit::Error& error) override;
    void networkError() override;

    // kit::TextFieldDelegate.
    bool textFieldShouldReturn(kit::TextField& textField) override;

  private:
    void initView();
    void initContentView();

    RequestGate resetGate_;
};

}  // namespace mw
