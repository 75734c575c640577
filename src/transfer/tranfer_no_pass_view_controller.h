#pragma once

#include <array>
#include <memory>
#include <string>

#include "kit/ui/label.h"
#include "net/http_client_delegate.h"
#include "net/net_work_client.h"
#include "transfer/outcome_view_controller.h"

namespace mw {

// A transfer the platform's audit turned down: the result, when and why
// (operation 48 by the transfer's sign), over the details table.
class TranferNoPassViewController : public OutcomeViewController, public HTTPClientDelegate {
  public:
    static constexpr const char* kResult = "不通过";
    // On the 24-hour clock: the server's times carry no AM/PM mark.
    static constexpr const char* kTimeFormat = "yyyy-MM-dd HH-mm-ss";
    // The audit's tag.
    static constexpr int kAudit = 1;

    TranferNoPassViewController();
    ~TranferNoPassViewController() override;

    void viewDidLoad() override;
    void viewWillDisappear(bool animated) override;

    const std::string& handedOn() const override { return sign; }

    // The transfer, set by the opener; sent and handed to the transfer-side details.
    std::string sign;

    std::array<std::shared_ptr<kit::Label>, 3> titleLabels;
    std::shared_ptr<kit::Label> auditResult;
    // Empty until the reply gives a time (and a reason).
    std::shared_ptr<kit::Label> auditTime;
    std::shared_ptr<kit::Label> nopassReason;
    std::shared_ptr<NetWorkClient> requestClient;

    void initData();
    void initView();
    // The audit (the re-login prompt and nothing sent without a user).
    void requestData();

    // HTTPClientDelegate.
    void httpResponseSuccess(NetWorkClient& client, const std::shared_ptr<kit::DataTask>& task,
                             const kit::Json& reply) override;
    void networkError() override;

  private:
    std::shared_ptr<NetWorkClient> client();
};

}  // namespace mw
