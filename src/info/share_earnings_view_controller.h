#pragma once

#include <memory>
#include <string>

#include "kit/ui/button.h"
#include "kit/ui/image_view.h"
#include "kit/ui/label.h"
#include "kit/widgets/share_content.h"
#include "net/http_client_delegate.h"
#include "net/net_work_client.h"
#include "screen/blue_bar_look.h"
#include "screen/plain_view_controller.h"

namespace mw {

// "晒收益 才够壕": a poster of the current user's name, avatar and total
// income (operation 165, "sum_income"), and the share of the site's income
// poster page with that income. The income shows "0.00", and is shared so,
// until the reply arrives.
class ShareEarningsViewController : public PlainViewController, public HTTPClientDelegate {
  public:
    static constexpr const char* kOperation = "165";
    static constexpr const char* kTitle = "晒收益 才够壕";
    static constexpr const char* kShareTitle = "晒收益，才够壕";

    // The poster takes the whole screen, so no tab bar stays over its
    // button, whoever pushes it.
    ShareEarningsViewController() { hidesBottomBarWhenPushed = true; }
    ~ShareEarningsViewController() override;

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;

    void requestData();
    void initNavigationBar();
    void initView();
    void backClick();
    void shareClick();

    // The poster page for the user and the income shown; every value escaped.
    std::string shareLink() const;
    // "我赚了<income>元，你也来赚钱吧！"
    std::string incomeSentence() const;
    // What the share hands the kit: the general share and its WeChat variants.
    kit::ShareContent shareContent() const;

    void startRequest() override {}
    void httpResponseSuccess(NetWorkClient& client, const std::shared_ptr<kit::DataTask>& task,
                             const kit::Json& reply) override;
    void networkError() override;

    std::shared_ptr<NetWorkClient> requestClient;
    // "%@的累计收益" with the user's name.
    std::shared_ptr<kit::Label> captionLabel;
    // The total income; also what the share sends.
    std::shared_ptr<kit::Label> profitLabel;
    std::shared_ptr<kit::Label> monthProfitLabel;
    std::shared_ptr<kit::Label> yearProfitLabel;
    std::shared_ptr<kit::ImageView> headImageView;
    std::shared_ptr<kit::Button> shareButton;

  private:
    std::shared_ptr<NetWorkClient> client();
    BlueBarLook barLook_;
};

}  // namespace mw
