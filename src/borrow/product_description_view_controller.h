#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "borrow/publish_loan_decision.h"
#include "kit/ui/scroll_view.h"
#include "kit/ui/text_view.h"
#include "kit/ui/view.h"
#include "net/http_client_delegate.h"
#include "net/net_work_client.h"
#include "screen/plain_view_controller.h"

namespace mw {

// The terms of one loan product (operation 19, asked once when the page
// loads) in four white boxes: its features, the people it suits, six key
// terms and its fees. "发布借款" leads on as on the credit-line page
// (PublishLoanDecision, with this page's rules).
class ProductDescriptionViewController : public PlainViewController, public HTTPClientDelegate {
  public:
    static constexpr const char* kProductOperation = "19";
    static constexpr int kRequestProduct = 19;
    static constexpr double kTermsTop = 7;
    static constexpr double kTermsSpacing = 25;

    ~ProductDescriptionViewController() override;

    // Input, set by the opener.
    std::string productid;

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    // Asks for the product.
    void initData();
    void initView();
    void initNavigationBar();
    void backClick();
    // "发布借款".
    void publishClick();

    // HTTPClientDelegate.
    void httpResponseSuccess(NetWorkClient& client, const std::shared_ptr<kit::DataTask>& task,
                             const kit::Json& reply) override;
    void networkError() override;

    const std::array<std::string, 6> titleArr{
        "额度范围:", "贷款利率:", "贷款期限:", "投标时间:", "审核时间:", "还款方式:"};
    // The six terms' values, in titleArr's order; empty until a successful reply.
    std::vector<std::string> infoArr;
    std::int64_t isBaseInfo = PublishLoanDecision::kNoReply;
    std::int64_t isEmail = PublishLoanDecision::kNoReply;

    std::shared_ptr<kit::ScrollView> scrollView;
    std::shared_ptr<kit::TextView> featuretextView;
    std::shared_ptr<kit::TextView> crowdtextView;
    std::shared_ptr<kit::TextView> chargetextView;
    std::shared_ptr<kit::View> backView3;
    // The values shown in backView3, in titleArr's order.
    std::vector<std::shared_ptr<kit::TextView>> infoViews;
    std::shared_ptr<NetWorkClient> requestClient;

    const PublishLoanDecision decision{PublishLoanDecision::descriptionPage()};

    // The six values of a successful reply, in titleArr's order.
    static std::vector<std::string> termsOf(const kit::Value& product);
};

}  // namespace mw
