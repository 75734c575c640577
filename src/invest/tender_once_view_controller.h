#pragma once

#include <memory>
#include <string>
#include <vector>

#include "invest/raise_interest_model.h"
#include "kit/foundation/json.h"
#include "kit/ui/alert_view.h"
#include "kit/ui/control.h"
#include "kit/ui/label.h"
#include "kit/ui/slider.h"
#include "kit/ui/text_field.h"
#include "kit/widgets/combo_box.h"
#include "net/http_client_delegate.h"
#include "net/net_work_client.h"
#include "net/request_gate.h"
#include "screen/base_vc.h"
#include "screen/button_layer.h"
#include "screen/investment.h"

namespace mw {

// The tender screen, titled "投标": the lender's balance, the bid's terms, an
// amount between the bid's minimum and what is still open (slider, step
// buttons or typing) with an income estimate, the lender's rate-increase
// coupons and, when the bid asks for it, the deal password. Every appearance
// loads the terms (operation 15), and so does a tender whose answer was lost;
// terms read again leave the amount, password and coupon the person chose.
// The confirmed tender is operation 16. An accepted tender tells the lists
// ("investRefresh") and returns to the root; a refusal for want of balance
// opens the recharge.
//
// A bid whose minimum is below 1 is sold in shares: the amount is a number of
// shares and the income label shows the price of one.
class TenderOnceViewController : public BaseVC,
                                 public HTTPClientDelegate,
                                 public kit::TextFieldDelegate,
                                 public kit::ComboBoxDelegate,
                                 public kit::AlertViewDelegate {
  public:
    // The kinds of request, carried as the task's tag.
    static constexpr int kRequestTerms = 15;
    static constexpr int kRequestTender = 16;
    // The coupon chooser's prompt, and what it shows once a coupon is chosen.
    static constexpr const char* kCouponPrompt = "选择加息劵";
    static constexpr const char* kCouponChosen = "年化2.4%加息劵";
    // The income label before the first estimate.
    static constexpr const char* kNoIncome = "总收益  0  元";
    // The pause between an accepted tender and the return to the root.
    static constexpr double kReturnDelay = 0.3;
    // Screens this high or lower lift the page while the amount is typed.
    static constexpr double kSmallScreenHeight = 568;

    // The repayment kinds of the estimate.
    static constexpr int kEqualInstalments = 1;
    static constexpr int kOtherRepayment = 2;

    ~TenderOnceViewController() override;

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;

    // Inputs, set by the opener. Only borrowId changes what the screen does.
    std::string borrowId;
    std::string noId;
    std::string borrowTitle;
    std::shared_ptr<Investment> investModel;

    // The accepted amount range (yuan, or shares).
    double minAmount = 0;
    double maxAmount = 0;
    // The estimate's terms: period, unit (−1 years, 0 months, 1 days), annual
    // rate in percent and repayment kind. Set by a load in yuan mode only.
    double period = 0;
    int unitType = 0;
    double apr = 0;
    int rType = 0;
    // The chosen coupon's id; empty for none.
    std::string rateIncreaseId;
    // The terms' "isDealPassword": non-zero sends the deal password.
    int isdealPwdNeed = 0;
    // Whether the loaded bid is sold in shares.
    bool shareMode = false;
    // The chooser's rows, and the coupon each row selects (null for the prompt):
    // always the same length, row i choosing coupon i.
    std::vector<std::string> interestArr;
    std::vector<std::shared_ptr<RaiseInterestModel>> interestModelArr;
    std::shared_ptr<NetWorkClient> requestClient;

    // Views.
    std::shared_ptr<kit::Label> balancelLabel;
    std::shared_ptr<kit::View> backView2;
    std::shared_ptr<kit::Button> cutButton;
    std::shared_ptr<kit::Button> addButton;
    std::shared_ptr<kit::Slider> slider;
    std::shared_ptr<kit::Label> minValue;
    std::shared_ptr<kit::Label> needLabel;
    std::shared_ptr<kit::Label> bidNameL;
    std::shared_ptr<kit::Label> deadlineL;
    std::shared_ptr<kit::Label> yearRateL;
    std::shared_ptr<kit::Label> repaymentL;
    std::shared_ptr<kit::ComboBox> comboBox;
    std::shared_ptr<kit::TextField> TendermoneyField;
    std::shared_ptr<kit::Label> textLabel;
    std::shared_ptr<kit::Label> interestLabel;
    std::shared_ptr<kit::TextField> passwordField;
    std::shared_ptr<kit::Label> passwordLabel;
    std::shared_ptr<ButtonLayer> tenderBtn;

    void initData();
    void getTenderInfo();
    // The amount controls, kept in step with each other and the estimate.
    void valueChange();
    void cutValue();
    void addValue();
    void sliderChange(kit::Control& sender);
    // Writes the income estimate for `amount` into the income label.
    void getInterest(double units, int unit, double rate, double amount, int kind);
    // The total interest of `amount` over `units` of `unit` at `rate` percent a
    // year: simple interest for kinds 2 and 3 and for any term in days, else
    // equal monthly instalments. NaN where the instalment formula has no value
    // (no months, no rate).
    static double estimatedIncome(double units, int unit, double rate, double amount, int kind);
    // "确认投标": checks the amount and asks for confirmation.
    void tenderBtnClick();
    void ControlAction();
    void backToSuperView() override;
    void backClick();
    void keyboardWillHide(const kit::Notification& notification) override;

    // HTTPClientDelegate.
    void startRequest() override;
    void httpResponseSuccess(NetWorkClient& client, const std::shared_ptr<kit::DataTask>& task,
                             const kit::Json& reply) override;
    void httpResponseFailure(NetWorkClient& client, const std::shared_ptr<kit::DataTask>& task,
                             const kit::Error& error) override;
    void networkError() override;
    // How a change this screen sent ended: accepted (by its answer or found
    // done after a lost reply) or refused, it ends here; the rest the ledger
    // of changes says.
    bool changeEnded(NetWorkClient& client, const std::shared_ptr<kit::DataTask>& task,
                     const ChangeOutcome& outcome) override;

    // kit::TextFieldDelegate.
    bool textFieldShouldReturn(kit::TextField& textField) override;
    void textFieldDidBeginEditing(kit::TextField& textField) override;

    // kit::ComboBoxDelegate.
    void didChangeComboBoxValue(kit::ComboBox& comboBox, int selectedIndex) override;

    // kit::AlertViewDelegate: button 0 of an alert reporting here leaves for
    // the root with the bar shown. The confirmation answers its own handler,
    // so no alert of the screen reports here.
    void alertViewClickedButtonAtIndex(kit::AlertView& alert, int buttonIndex) override;

  private:
    void initView();
    void stepBy(double delta);
    void sendTender();
    void loadTerms(const kit::Value& reply);
    void fillCoupons(const kit::Value& reply);
    void buildPasswordField();
    void tenderAccepted(const std::string& words);
    void refused(const std::string& message);
    // Whether the screen lifts its page while the amount is typed.
    static bool isSmallScreen();

    // The panel's free space, whose touch ends the typing.
    std::shared_ptr<kit::Control> panelBackground_;
    // One tender at a time, and none once one was accepted: the reload after
    // it takes the HUD away before the screen has gone. After a tender whose
    // answer was lost the ledger of changes answers the next one.
    RequestGate tenderGate_;
};

}  // namespace mw
