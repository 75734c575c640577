#pragma once

#include <memory>
#include <string>

#include "kit/ui/button.h"
#include "kit/ui/control.h"
#include "kit/ui/label.h"
#include "kit/ui/text_field.h"
#include "kit/ui/text_view.h"
#include "net/http_client_delegate.h"
#include "net/net_work_client.h"
#include "net/request_gate.h"
#include "screen/plain_view_controller.h"

namespace mw {

// "发送站内信": a letter (subject and text, at most 150 characters typed) to the
// user the opener names (operation 80). The addressee shows masked after its
// first character and is sent whole; the server decides whether the letter is
// taken. An accepted letter shows the server's words and the screen pops 0.6 s
// later. One letter per tap: a tap while one is on its way sends nothing.
class SendMessageViewController : public PlainViewController,
                                  public HTTPClientDelegate,
                                  public kit::TextFieldDelegate,
                                  public kit::TextViewDelegate {
  public:
    static constexpr const char* kTitle = "发送站内信";
    static constexpr const char* kOperation = "80";
    static constexpr std::size_t kTextLimit = 150;
    static constexpr double kPopDelay = 0.6;

    ~SendMessageViewController() override;

    // The receiver's user name (the form shows its first character).
    std::string borrowName;
    // The receiver's user id, kept by the screen; never sent.
    std::string borrowerid;

    void viewDidLoad() override;
    void viewWillDisappear(bool animated) override;
    void initView();
    void SendBtnClick();
    // A tap on the page: the keyboard goes.
    void controlAction();
    void backClick();

    // "发给: X***".
    static std::string addresseeLine(const std::string& name);

    bool textFieldShouldReturn(kit::TextField& textField) override;
    bool shouldChangeTextInRange(kit::TextView& textView, kit::Range range, const std::string& text) override;

    void httpResponseSuccess(NetWorkClient& client, const std::shared_ptr<kit::DataTask>& task,
                             const kit::Json& reply) override;

    std::shared_ptr<kit::Label> titleLabel1;
    std::shared_ptr<kit::TextField> titleField;
    std::shared_ptr<kit::TextView> contentView;
    std::shared_ptr<kit::Button> submitButton;
    std::shared_ptr<NetWorkClient> requestClient;

  private:
    NetWorkClient& client();
    // Shut while a letter is on its way, and for good once it was taken and
    // the screen is about to go.
    RequestGate sendGate_;
};

}  // namespace mw
