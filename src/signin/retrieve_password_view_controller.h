#pragma once

#include <memory>
#include <optional>
#include <string>

#include "kit/ui/image_view.h"
#include "kit/ui/text_field.h"
#include "net/http_client_delegate.h"
#include "net/net_work_client.h"
#include "net/request_gate.h"
#include "screen/base_vc.h"
#include "screen/button_layer.h"
#include "signin/sms_code_request.h"

namespace mw {

// The first step of recovering a forgotten login password ("手机验证"): the
// phone number, the picture captcha, the SMS code sent to the phone and its
// verification. A verified number is handed to the reset screen through the
// user defaults ("phone").
class RetrievePasswordViewController : public BaseVC,
                                       public HTTPClientDelegate,
                                       public kit::TextFieldDelegate {
  public:
    // The kinds of request the screen sends, carried by each task's tag.
    static constexpr int kRequestCode = 179;
    static constexpr int kRequestVerification = 5;

    ~RetrievePasswordViewController() override;

    void viewDidLoad() override;
    void viewWillDisappear(bool animated) override;

    std::shared_ptr<kit::TextField> phoneWindow;
    std::shared_ptr<kit::TextField> photoCode;
    std::shared_ptr<kit::ImageView> photoImageV;
    // The "randomId" of the picture shown; none until a captcha reply brought one.
    std::optional<std::string> photoCodeId;
    std::shared_ptr<kit::TextField> verificationWindow;
    std::shared_ptr<ButtonLayer> verificationBtn;
    std::shared_ptr<NetWorkClient> requestClient;

    // Asks for a new picture captcha (at load and on a tap of the picture).
    void getPhotoCode();
    // "获取验证码".
    void verificationClick();
    void countDown();
    // "下一步": the verification.
    void signClick();
    void backToSuperView() override;
    void backClick();

    // HTTPClientDelegate.
    void httpResponseSuccess(NetWorkClient& client, const std::shared_ptr<kit::DataTask>& task,
                             const kit::Json& reply) override;
    void httpResponseFailure(NetWorkClient& client, const std::shared_ptr<kit::DataTask>& task,
                             const kit::Error& error) override;
    void networkError() override;
    void httpResponseSuccess(NetWorkClient& client, const kit::Json& reply) override;
    void httpResponseFailure(NetWorkClient& client, const kit::Error& error) override;

    // kit::TextFieldDelegate.
    bool textFieldShouldReturn(kit::TextField& textField) override;

  private:
    void initData();
    void initView();
    void initContentView();
    void verified();

    SmsCodeRequest codeRequest_;
    RequestGate verificationGate_;
};

}  // namespace mw
