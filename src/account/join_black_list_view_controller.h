#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "kit/foundation/json.h"
#include "kit/foundation/range.h"
#include "kit/ui/button.h"
#include "kit/ui/text_view.h"
#include "net/http_client_delegate.h"
#include "net/net_work_client.h"
#include "net/request_gate.h"
#include "screen/plain_view_controller.h"

namespace mw {

// "加入黑名单": puts the borrower of one of the lender's bids on the lender's
// black list with a free-text reason (operation 70). The reason is one line
// and is sent as typed, empty included. Accepted, the server's message shows
// and 0.6 s later the navigation goes back to its root, past the list that
// opened this screen.
class JoinBlackListViewController : public PlainViewController,
                                    public HTTPClientDelegate,
                                    public kit::TextViewDelegate {
  public:
    static constexpr const char* kTitle = "加入黑名单";
    static constexpr const char* kOperation = "70";
    static constexpr int kRequestJoin = 70;
    static constexpr double kPopDelay = 0.6;

    ~JoinBlackListViewController() override;

    void viewDidLoad() override;
    void viewWillDisappear(bool animated) override;
    void initData();
    void initView();
    void initNavigationBar();
    void backClick();
    void SureBtnClick();

    // kit::TextViewDelegate.
    bool shouldChangeTextInRange(kit::TextView& textView, kit::Range range,
                                 const std::string& replacement) override;

    // HTTPClientDelegate.
    void httpResponseSuccess(NetWorkClient& client, const std::shared_ptr<kit::DataTask>& task,
                             const kit::Json& reply) override;
    void networkError() override;

    // Set by the opener before the push: the bid, sent as "bid_id", and the
    // name shown under "用户名".
    std::int32_t bidId = 0;
    std::string bidName;

    std::shared_ptr<kit::TextView> reasonTextView;
    std::shared_ptr<kit::Button> sureButton;
    // Made on the first send.
    std::shared_ptr<NetWorkClient> requestClient;

  private:
    // One entry per tap: shut while it is out and once it was accepted.
    RequestGate joinGate_;
};

}  // namespace mw
