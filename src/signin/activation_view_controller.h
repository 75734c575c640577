#pragma once

#include <memory>
#include <string>

#include "kit/foundation/json.h"
#include "kit/ui/button.h"
#include "kit/ui/label.h"
#include "net/http_client_delegate.h"
#include "net/net_work_client.h"
#include "net/request_gate.h"
#include "screen/blue_bar_look.h"
#include "screen/plain_view_controller.h"

namespace mw {

// "激活账户": tells a logged-in user whose account is not activated yet that
// the activation link went to the e-mail address given at registration, shows
// that address, and has the server send the mail again, then opens the
// activation link in the system browser.
class ActivationViewController : public PlainViewController, public HTTPClientDelegate {
  public:
    // The kinds of request the page sends (their operations), carried by each task's tag.
    static constexpr int kRequestAccountInfo = 3;
    static constexpr int kRequestActivationMail = 25;

    ActivationViewController() = default;
    ~ActivationViewController() override;

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;

    // Asks for the account information (the registered e-mail address).
    void initData();
    void initView();
    void initNavigationBar();
    // Has the server send the activation mail; each tap sends again once the
    // server has answered the last mail request. After one whose reply was
    // lost (a mail may be on its way) it sends nothing until the page is
    // opened anew.
    void emailBtnClick();
    // Hands `url` to the system's browser when it is a web address; any
    // other text (another scheme, a path, nothing) stays unopened.
    void openweb(const std::string& url);
    void backClick();

    // HTTPClientDelegate.
    void httpResponseSuccess(NetWorkClient& client, const std::shared_ptr<kit::DataTask>& task,
                             const kit::Json& reply) override;
    void networkError() override;

    // The greeting with the user's name.
    std::shared_ptr<kit::Label> nameLabel;
    // The registered e-mail address.
    std::shared_ptr<kit::Label> emailLabel;
    std::shared_ptr<kit::Button> emailButton;
    // Made on the first send.
    std::shared_ptr<NetWorkClient> requestClient;

  private:
    // The request sent; null when nothing went out.
    std::shared_ptr<kit::DataTask> send(const std::string& operation, int tag);

    RequestGate mailGate_;

    // The page is pushed onto its opener's container.
    BlueBarLook barLook_;
};

}  // namespace mw
