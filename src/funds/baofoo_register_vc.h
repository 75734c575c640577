#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "kit/ui/table_view.h"
#include "kit/ui/text_field.h"
#include "kit/ui/web_view.h"
#include "kit/widgets/check_box.h"
#include "net/http_client_delegate.h"
#include "net/net_work_client.h"
#include "net/request_gate.h"
#include "screen/base_vc.h"
#include "screen/button_layer.h"

namespace mw {

// "宝付注册绑定": the user's escrow account with the payment company. The
// screen asks for the account's state (operation 177) when it loads and shows
// one face, once:
// - without a real name: the banner "请先实名认证" over an empty screen;
// - bound: the account's data, masked, in four read-only rows;
// - registered, not yet authorised: the server's authorisation page;
// - not registered: the phone number, a check box "是否有宝付账号" that adds an
//   SMS-code row ("获取验证码", operation 170, counting 120 s on after the
//   screen is left), and "下一步", which registers or binds the account
//   (operation 169) and then opens the authorisation page on its own screen.
//
// Each request carries its kind as its tag (kRequestState, kRequestRegister,
// kRequestCode).
class BaofooRegisterVC : public BaseVC,
                         public HTTPClientDelegate,
                         public kit::TableViewDataSource,
                         public kit::TableViewDelegate,
                         public kit::TextFieldDelegate,
                         public kit::WebViewDelegate,
                         public kit::CheckBoxDelegate {
  public:
    static constexpr const char* kStateOperation = "177";
    static constexpr const char* kCodeOperation = "170";
    static constexpr const char* kRegisterOperation = "169";
    static constexpr int kRequestState = 0;
    static constexpr int kRequestRegister = 1;
    static constexpr int kRequestCode = 2;
    // The phone field's tag; the code field's is one more.
    static constexpr int kFieldTag = 100;
    static constexpr const char* kPhoneCellIdentifier = "AddBankCell";
    static constexpr const char* kCodeCellIdentifier = "CodeCell";
    static constexpr const char* kInfoCellIdentifier = "AuthoriseNameCell";

    ~BaofooRegisterVC() override;

    void viewDidLoad() override;
    void viewWillDisappear(bool animated) override;
    void createView();
    void initData();
    // Operation 177.
    void queryBaofuStatus();
    // Chooses the face from the state just read.
    void showView();
    // Copies the form's texts, ending their editing.
    void getTextString();
    // "获取验证码".
    void getCerification(kit::Control& sender);
    // "下一步".
    void sureBtnClick();
    // A touch on the page beside the fields puts the phone's keyboard away.
    void touchesBegan();
    // Pushes the authorisation page; nothing calls it.
    void clickRight();
    // Back: the side menu opens over the tabs again.
    void backClick();
    void backToSuperView() override;

    // HTTPClientDelegate.
    void startRequest() override;
    void httpResponseSuccess(NetWorkClient& client, const std::shared_ptr<kit::DataTask>& task,
                             const kit::Json& reply) override;
    void httpResponseFailure(NetWorkClient& client, const std::shared_ptr<kit::DataTask>& task,
                             const kit::Error& error) override;
    // Its failure report says a lost change's words itself.
    bool changeEnded(NetWorkClient& client, const std::shared_ptr<kit::DataTask>& task,
                     const ChangeOutcome& outcome) override;
    void networkError() override;

    // WebViewDelegate: the authorisation page's links open only web addresses.
    bool shouldStartLoadWithRequest(kit::WebView& webView, const kit::WebRequest& request,
                                    kit::WebViewNavigationType type) override;

    // CheckBoxDelegate.
    void didSelectedCheckBox(kit::CheckBox& checkBox, bool checked) override;

    // Table.
    int numberOfRowsInSection(kit::TableView& tableView, int section) override;
    std::shared_ptr<kit::TableViewCell> cellForRowAtIndexPath(kit::TableView& tableView,
                                                              const kit::IndexPath& indexPath) override;
    double heightForRowAtIndexPath(kit::TableView& tableView, const kit::IndexPath& indexPath) override;
    double heightForHeaderInSection(kit::TableView& tableView, int section) override;
    std::shared_ptr<kit::View> viewForHeaderInSection(kit::TableView& tableView, int section) override;

    // The state, from the last state reply.
    std::string baofuId;
    std::int64_t bindAccountStatus = 0;
    bool isBindAccount = false;
    // "1" bound, "0" waiting for authorisation, "" not registered.
    std::string bindStatus;
    std::string bindTime;
    std::string identityID;
    std::string realName;
    std::vector<std::string> titleArr;
    // The bound face's values, masked, in the order of its titles.
    std::vector<std::string> dataArr;
    // Whether the user says he has an escrow account already (the code row shows).
    bool isCheck = false;
    std::string telStr;
    std::string verificationStr;
    // The code button as last pressed.
    std::shared_ptr<kit::Button> verifyBtn;
    std::shared_ptr<kit::TableView> registerTableV;
    std::shared_ptr<kit::WebView> authorWebV;
    // The form's section header with the check box, built once.
    std::shared_ptr<kit::View> headerView;
    std::shared_ptr<kit::CheckBox> check;
    // "下一步" as last built.
    std::shared_ptr<ButtonLayer> sureBtn;
    std::shared_ptr<NetWorkClient> requestClient;

  private:
    std::shared_ptr<kit::NavigationController> ownNavigation();
    // What the screen shows; chosen once, from the state reply.
    enum class Face { Empty, Bound, Form, Authorisation };

    void readState(const kit::Value& reply);
    std::shared_ptr<kit::TextField> fieldOfRow(int row);
    int sureRow() const { return isCheck ? 2 : 1; }
    std::shared_ptr<kit::TableViewCell> codeCell(kit::TableView& table);

    Face face_ = Face::Empty;
    // The code row, built once: unticking and ticking again brings back the
    // same row, its code and its countdown.
    std::shared_ptr<kit::TableViewCell> codeCell_;
    // One request per tap: the code and the registration, each shut while its
    // request is out. After a lost reply the registration waits for the
    // account's state read back; the code, which nothing reads back, for the
    // screen opened again.
    RequestGate codeGate_;
    RequestGate registerGate_;
};

}  // namespace mw
