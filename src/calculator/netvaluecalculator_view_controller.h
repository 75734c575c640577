#pragma once

#include <memory>
#include <string>
#include <vector>

#include "kit/ui/button.h"
#include "kit/ui/control.h"
#include "kit/ui/label.h"
#include "kit/ui/text_field.h"
#include "net/http_client_delegate.h"
#include "net/net_work_client.h"
#include "screen/plain_view_controller.h"

namespace mw {

// The net-value calculator ("净值计算器"): a logged-in user's available
// balance, amount to be collected and amount to be repaid go to the server
// (operation 139), which answers how much can be borrowed; the page shows it
// in one sentence. It stands on the plain controller.
class NetvaluecalculatorViewController : public PlainViewController,
                                         public HTTPClientDelegate,
                                         public kit::TextFieldDelegate {
  public:
    static constexpr const char* kTitle = "净值计算器";
    static constexpr const char* kOperation = "139";
    static constexpr int kRequestLimit = 139;
    static constexpr const char* kEmptyField = "请输入正确值";
    static constexpr double kSentenceY = 240;

    ~NetvaluecalculatorViewController() override;

    void viewDidLoad() override;
    void initData();
    void initView();
    void initNavigationBar();
    // "计算": needs a user and three non-empty fields.
    void calculateBtnClick();
    // Ends editing of the three fields.
    void ControlAction();
    void backClick();

    std::vector<std::string> titleArr;
    std::shared_ptr<kit::Control> tapArea;
    std::shared_ptr<kit::View> panel;
    std::shared_ptr<kit::TextField> balance;
    std::shared_ptr<kit::TextField> receive;
    std::shared_ptr<kit::TextField> pay;
    std::shared_ptr<kit::Button> calculateBtn;
    // The result sentence: "您最多可以借", the amount (red), "元的借款".
    std::shared_ptr<kit::Label> label1;
    std::shared_ptr<kit::Label> label2;
    std::shared_ptr<kit::Label> label3;
    std::shared_ptr<NetWorkClient> requestClient;

    // HTTPClientDelegate.
    void httpResponseSuccess(NetWorkClient& client, const std::shared_ptr<kit::DataTask>& task,
                             const kit::Json& reply) override;
    void networkError() override;
    bool textFieldShouldReturn(kit::TextField& textField) override;

  private:
    std::shared_ptr<NetWorkClient> client();
    void showAmount(const std::string& amount);
};

}  // namespace mw
