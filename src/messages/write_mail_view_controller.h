#pragma once

#include <memory>
#include <string>
#include <vector>

#include "kit/ui/button.h"
#include "kit/ui/text_field.h"
#include "kit/ui/text_view.h"
#include "net/http_client_delegate.h"
#include "net/net_work_client.h"
#include "net/request_gate.h"
#include "screen/plain_view_controller.h"

namespace mw {

// "发站内信": the mail hub's free letter, to the user name typed (operation 80).
// The hub keeps one and pushes it each time; the form empties whenever it
// goes and after a letter is taken, and stays for the next one. One letter
// per tap: a tap while one is on its way sends nothing.
class WriteMailViewController : public PlainViewController,
                                public HTTPClientDelegate,
                                public kit::TextFieldDelegate,
                                public kit::TextViewDelegate {
  public:
    static constexpr const char* kTitle = "发站内信";
    static constexpr const char* kOperation = "80";
    static constexpr const char* kSent = "发送成功";

    ~WriteMailViewController() override;

    void viewDidLoad() override;
    void viewWillDisappear(bool animated) override;
    void initData();
    void initView();
    void SendmailClick();
    void requestData();
    void cleanData();
    void controlAction();
    void backClick();

    bool textFieldShouldReturn(kit::TextField& textField) override;
    bool shouldChangeTextInRange(kit::TextView& textView, kit::Range range, const std::string& text) override;

    void httpResponseSuccess(NetWorkClient& client, const std::shared_ptr<kit::DataTask>& task,
                             const kit::Json& reply) override;
    void networkError() override;

    std::vector<std::string> titleArr;
    std::shared_ptr<kit::TextField> nameField;
    std::shared_ptr<kit::TextField> titleField;
    std::shared_ptr<kit::TextView> contentView;
    std::shared_ptr<kit::Button> confirmButton;
    std::shared_ptr<NetWorkClient> requestClient;

  private:
    NetWorkClient& client();
    // Shut while a letter is on its way.
    RequestGate sendGate_;
};

}  // namespace mw
