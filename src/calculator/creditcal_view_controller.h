#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "kit/ui/button.h"
#include "kit/ui/label.h"
#include "kit/ui/scroll_view.h"
#include "kit/widgets/check_box.h"
#include "net/http_client_delegate.h"
#include "net/net_work_client.h"
#include "screen/plain_view_controller.h"

namespace mw {

// The credit calculator ("信用计算器"): the server lists the loan materials
// with the credit points each earns and the amount one point lets a user
// borrow (operation 124); "提交" adds up the points of the ticked materials
// and multiplies them by that amount, on the phone. It stands on the plain
// controller.
class CreditcalViewController : public PlainViewController,
                                public HTTPClientDelegate,
                                public kit::ScrollViewDelegate {
  public:
    static constexpr const char* kTitle = "信用计算器";
    static constexpr const char* kOperation = "124";
    static constexpr int kRequestMaterials = 124;
    static constexpr const char* kTip = "亲，以下有哪些材料，您可以提供？提供的材料越多，借款额度越高哦！";
    static constexpr double kDownViewY = 80;

    ~CreditcalViewController() override;

    void viewDidLoad() override;
    // The materials are asked for each time the page is about to show.
    void viewWillAppear(bool animated) override;
    void initData();
    void initView();
    void initNavigationBar();
    void requestData();
    // "提交": the points of the ticked boxes and what they let borrow.
    void submitBtnClick();
    void backClick();

    // The down view's height for `count` materials.
    static double downViewHeight(std::size_t count);

    std::vector<std::string> titleArr;
    std::vector<std::string> creditScoreArr;
    std::string amountKey;
    std::int64_t integralSum = 0;
    std::int64_t balanceSum = 0;

    std::shared_ptr<kit::ScrollView> ScrollView;
    std::shared_ptr<kit::View> downView;
    std::shared_ptr<kit::Button> submitBtn;
    // One box per material, tagged with its position.
    std::vector<std::shared_ptr<kit::CheckBox>> checkBoxes;
    std::shared_ptr<kit::Label> label1;
    std::shared_ptr<kit::Label> label11;
    std::shared_ptr<kit::Label> label111;
    std::shared_ptr<kit::Label> label2;
    std::shared_ptr<kit::Label> label22;
    std::shared_ptr<kit::Label> label222;
    std::shared_ptr<NetWorkClient> requestClient;

    // HTTPClientDelegate.
    void httpResponseSuccess(NetWorkClient& client, const std::shared_ptr<kit::DataTask>& task,
                             const kit::Json& reply) override;
    void networkError() override;

  private:
    std::shared_ptr<NetWorkClient> client();
    void layOutMaterials();
};

// a + b and a × b, held at the 64-bit bounds instead of wrapping.
std::int64_t saturatingAdd(std::int64_t a, std::int64_t b);
std::int64_t saturatingMultiply(std::int64_t a, std::int64_t b);

}  // namespace mw
