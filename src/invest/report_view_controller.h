#pragma once

#include <memory>
#include <string>

#include "kit/foundation/json.h"
#include "kit/foundation/range.h"
#include "kit/net/parameters.h"
#include "kit/ui/button.h"
#include "kit/ui/text_view.h"
#include "net/http_client_delegate.h"
#include "net/net_work_client.h"
#include "net/request_gate.h"
#include "screen/plain_view_controller.h"

namespace mw {

// "举报": a logged-in lender reports a bid and its borrower with a free-text
// description of at most 70 units (operation 69). An accepted report shows
// the server's message and leaves the page 0.6 s later. One report goes at a
// time, and none once one was accepted. A refusal keeps the page and its text.
class ReportViewController : public PlainViewController,
                             public HTTPClientDelegate,
                             public kit::TextViewDelegate {
  public:
    static constexpr int kRequestReport = 69;
    // The pause between an accepted report and the pop.
    static constexpr double kPopDelay = 0.6;

    ~ReportViewController() override;

    void viewDidLoad() override;
    void viewWillDisappear(bool animated) override;

    // Inputs, set by the opener before the push.
    void setBidIdSign(const std::string& value) { bidIdSign = value; }
    void setBidUserIdSign(const std::string& value) { bidUserIdSign = value; }
    void setReportName(const std::string& value) { reportName = value; }
    void setBorrowName(const std::string& value) { borrowName = value; }
    // The bid, sent as "bidIdSign".
    std::string bidIdSign;
    // The borrower's user id, sent as "bidUserIdSign".
    std::string bidUserIdSign;
    // Kept for the opener; neither shown nor sent.
    std::string reportName;
    std::string borrowName;

    std::shared_ptr<kit::TextView> reasonView;
    std::shared_ptr<kit::Button> reportButton;
    // Made on the first report.
    std::shared_ptr<NetWorkClient> requestClient;

    void initData();
    void initView();
    void initNavigationBar();
    // Sends the description as it is, empty included; nothing while a report
    // is out or once one was accepted.
    void reportBtnClick();
    void backClick();

    // kit::TextViewDelegate.
    bool shouldChangeTextInRange(kit::TextView& textView, kit::Range range,
                                 const std::string& replacement) override;

    // HTTPClientDelegate.
    void httpResponseSuccess(NetWorkClient& client, const std::shared_ptr<kit::DataTask>& task,
                             const kit::Json& reply) override;
    void networkError() override;

  protected:
    // What a report sends (operation 69), from the current user's id and the
    // description as typed.
    virtual kit::Parameters reportParameters(const std::string& userId, const std::string& reason) const;

  private:
    RequestGate reportGate_;
};

}  // namespace mw
