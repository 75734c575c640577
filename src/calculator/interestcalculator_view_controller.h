#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "calculator/repayment_types.h"
#include "kit/ui/control.h"
#include "kit/ui/label.h"
#include "kit/ui/scroll_view.h"
#include "kit/ui/text_field.h"
#include "kit/widgets/combo_box.h"
#include "net/http_client_delegate.h"
#include "net/net_work_client.h"
#include "screen/investment.h"
#include "screen/plain_view_controller.h"

namespace mw {

// The interest calculator ("利率计算器"): amount, annual rate and term typed
// in, a repayment type picked from the server's list (operation 163); the
// server computes the periodic payment and the yield (operation 22) after
// every edit. Opened for a bid (status not 0) it fills the bid's values in
// and calculates once the types arrive. It stands on the plain controller.
class InterestcalculatorViewController : public PlainViewController,
                                         public HTTPClientDelegate,
                                         public kit::ScrollViewDelegate,
                                         public kit::TextFieldDelegate,
                                         public kit::ComboBoxDelegate {
  public:
    static constexpr const char* kTitle = "利率计算器";
    static constexpr const char* kCalculation = "22";
    static constexpr int kRequestTypes = 163;
    static constexpr int kRequestCalculation = 22;
    static constexpr const char* kIncomplete = "请输入完整信息后再进行计算！";
    static constexpr int kAmountTag = 100;
    static constexpr int kRateTag = 101;
    static constexpr int kTermTag = 102;
    static constexpr int kComboTag = 110;
    static constexpr double kContentHeight = 420;
    // Term units.
    static constexpr int kUnitMonth = 0;
    static constexpr int kUnitDay = 1;
    static constexpr int kUnitYear = -1;
    // Reward kinds.
    static constexpr int kFixedReward = 1;
    static constexpr int kRewardRatio = 2;

    ~InterestcalculatorViewController() override;

    // A calculator preset from a bid (status 1), as the investment list opens
    // it: amount and rate as whole numbers, the bid's term and calculator
    // fields; it hides the tab bar when pushed.
    static std::shared_ptr<InterestcalculatorViewController> presetFor(const Investment& bid);

    void viewDidLoad() override;
    void initData();
    void initView();
    void initNavigationBar();
    void requestData();
    // Fills the presets in and calculates as an edit does.
    void setValue();
    // Checks the fields and calculates; every edit and every type change.
    void calculateBtnClick();
    // Sends the calculation from the current properties; nothing without a
    // repayment type in the list.
    void loadRequest();
    // Ends editing of the fields (a tap on the panel's background).
    void controlAction();
    void backClick();
    // Places the types' drop-down list under the box.
    void placeList();

    // Presets (set before the view loads).
    // 0: plain open; anything else: opened for a bid ("loadType" 1).
    std::int32_t status = 0;
    std::string bidAmout;
    std::string apr;
    std::string deadLine;
    // 0 month, 1 day, -1 year.
    std::int32_t deadperiodUnit = 0;
    // Position in the types list counted from 1; 0 none chosen.
    std::uint64_t repayType = 0;
    // 1 fixed reward ("bonus"), 2 reward ratio ("awardScale"), else none.
    std::int32_t deadType = 0;
    double bonus = 0;
    // Per cent.
    double awardScale = 0;

    // The server's repayment types.
    RepaymentTypes types;
    std::shared_ptr<NetWorkClient> requestClient;

    std::shared_ptr<kit::ScrollView> scrollView;
    std::shared_ptr<kit::View> topView;
    std::shared_ptr<kit::Control> tapArea;
    std::shared_ptr<kit::TextField> amountField;
    std::shared_ptr<kit::TextField> rateField;
    std::shared_ptr<kit::TextField> termField;
    std::shared_ptr<kit::ComboBox> repayment;
    std::shared_ptr<kit::Label> periodUnitLabel;
    std::shared_ptr<kit::Label> monPayValue;
    std::shared_ptr<kit::Label> sumValue;

    // HTTPClientDelegate.
    void httpResponseSuccess(NetWorkClient& client, const std::shared_ptr<kit::DataTask>& task,
                             const kit::Json& reply) override;
    void networkError() override;
    // Scrolling keeps the list under the box.
    void scrollViewDidScroll(kit::ScrollView& scrollView) override;
    bool textFieldShouldReturn(kit::TextField& textField) override;
    void didChangeComboBoxValue(kit::ComboBox& comboBox, int selectedIndex) override;

  private:
    std::shared_ptr<NetWorkClient> client();
    void typesArrived(const kit::Value& reply);
    void calculationArrived(const kit::Value& reply);
    // The term as sent: months for a term in years, "1" for one in days.
    std::string termForUnit(const std::string& term) const;
    std::vector<std::shared_ptr<kit::TextField>> fields() const;
};

// The reward ratio as sent: `percent` ÷ 100 in its shortest decimal form
// (2 → "0.02", 1.5 → "0.015", 0.7 → "0.007").
std::string rewardRatioText(double percent);

}  // namespace mw
