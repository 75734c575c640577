#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "kit/ui/button.h"
#include "kit/ui/label.h"
#include "kit/ui/text_field.h"
#include "kit/widgets/check_box.h"
#include "net/http_client_delegate.h"
#include "net/net_work_client.h"
#include "net/request_gate.h"
#include "screen/plain_view_controller.h"

namespace mw {

// "申请VIP": the signed-in user applies for VIP membership for a length they
// type. The fee terms (operation 151) load on every appearance, the amount
// payable follows the typing, the membership terms must be accepted, and an
// accepted application (operation 26) marks the user as VIP and tells the
// side menu to refresh. Shown in a navigation container of its own: back
// and the success path dismiss it; the terms page is pushed onto it.
class JoinVipViewController : public PlainViewController,
                              public HTTPClientDelegate,
                              public kit::TextFieldDelegate,
                              public kit::CheckBoxDelegate {
  public:
    static constexpr const char* kFeeTermsOperation = "151";
    static constexpr const char* kApplyOperation = "26";
    // The operation that answers with the membership terms' HTML.
    static constexpr const char* kTermsOperation = "27";
    // The kinds of request, carried as their tasks' tags.
    static constexpr int kFeeTerms = 151;
    static constexpr int kApply = 26;
    // From an accepted application to the close.
    static constexpr double kCloseDelay = 0.6;
    // vipTimeType and vipMinTimeType: 1 months, anything else years.
    static constexpr std::int32_t kMonths = 1;

    ~JoinVipViewController() override;

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;

    void initView();
    void initNavigationBar();
    void initContentView();
    // Shows the unit and the minimum of the fee terms.
    void setValue();

    void butClick();
    void protocolClick();
    void confirmationClick();
    void valueChange();
    void ControlAction();

    // kit::TextFieldDelegate: the length takes digits only.
    bool shouldChangeCharactersInRange(kit::TextField& textField, kit::Range range,
                                       const std::string& replacement) override;
    // kit::CheckBoxDelegate: the box is read at confirm only.
    void didSelectedCheckBox(kit::CheckBox& checkBox, bool checked) override;

    // HTTPClientDelegate.
    void httpResponseSuccess(NetWorkClient& client, const std::shared_ptr<kit::DataTask>& task,
                             const kit::Json& reply) override;
    void httpResponseFailure(NetWorkClient& client, const std::shared_ptr<kit::DataTask>& task,
                             const kit::Error& error) override;
    void networkError() override;

    // Fee per time unit.
    std::int32_t vipFee = 0;
    std::int64_t vipMinTimeLength = 0;
    std::int32_t vipMinTimeType = 0;
    // The unit the length is typed in.
    std::int32_t vipTimeType = 0;
    // 1 once an application was accepted.
    std::int32_t isData = 0;

    std::shared_ptr<kit::Label> vipName;
    std::shared_ptr<kit::TextField> openTime;
    std::shared_ptr<kit::Label> moneyLabel;
    std::shared_ptr<kit::Label> vipTimeTypeLabel;
    std::shared_ptr<kit::CheckBox> agreeProtocol;
    std::shared_ptr<kit::Button> confirmationBtn;
    std::shared_ptr<NetWorkClient> requestClient;

  private:
    std::shared_ptr<NetWorkClient> client();
    void applyFeeTerms(const kit::Value& reply);
    void applicationAccepted();

    // The fee is taken once: shut while an application is out and for good
    // once one was accepted.
    RequestGate applyGate_;
};

}  // namespace mw
