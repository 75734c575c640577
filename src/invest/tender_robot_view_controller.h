#pragma once

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "kit/foundation/json.h"
#include "kit/ui/button.h"
#include "kit/ui/control.h"
#include "kit/ui/label.h"
#include "kit/ui/scroll_view.h"
#include "kit/ui/text_field.h"
#include "kit/widgets/check_box.h"
#include "kit/widgets/combo_box.h"
#include "net/http_client_delegate.h"
#include "net/net_work_client.h"
#include "net/request_gate.h"
#include "screen/plain_view_controller.h"

namespace mw {

// "投标机器人": the criteria under which the server tenders for the lender
// (validity, amount per tender, loan amount, rate, term and credit ranges,
// the amount kept back, the loan types) and the switch of that robot. The
// load (operation 63) brings the robot's state, the balance and the credit
// levels; the start button starts the robot with the form (62) or stops it
// (64). "一键完成" fills the form with fixed defaults, "一键清除" empties it.
//
// Shown by its opener inside a navigation container of its own; the back
// item dismisses that container. Whether the robot is off and the form empty
// outlive the screen (TenderRobotFlags).
class TenderRobotViewController : public PlainViewController,
                                  public HTTPClientDelegate,
                                  public kit::TextFieldDelegate,
                                  public kit::ScrollViewDelegate,
                                  public kit::ComboBoxDelegate,
                                  public kit::CheckBoxDelegate {
  public:
    // The kinds of request (their operations), carried as the task's tag.
    static constexpr int kRequestLoad = 63;
    static constexpr int kRequestStart = 62;
    static constexpr int kRequestStop = 64;

    // The choosers' tags.
    static constexpr int kValidityTag = 0;
    static constexpr int kMinPeriodTag = 1111;
    static constexpr int kMaxPeriodTag = 1112;
    static constexpr int kMinCreditTag = 1113;
    static constexpr int kMaxCreditTag = 1114;
    // The check boxes' tags.
    static constexpr int kDaysTag = 101;
    static constexpr int kMonthsTag = 102;
    static constexpr int kOrdinaryTag = 2220;
    static constexpr int kCreditTag = 2221;
    static constexpr int kNetValueTag = 2222;

    static constexpr const char* kPrompt = "- 请选择 -";
    static constexpr const char* kStartTitle = "开启投标机器人";
    static constexpr const char* kStopTitle = "关闭投标机器人";
    static constexpr const char* kFillTitle = "一键完成";
    static constexpr const char* kClearTitle = "一键清除";
    static constexpr const char* kOnState = "开启状态";
    static constexpr const char* kOffState = "关闭状态";
    static constexpr const char* kEmptyFormMessage = "输入的值无效，请重新输入！";
    // A chooser's list lies this far below the chooser's top, this high.
    static constexpr double kListOffset = 20;
    static constexpr double kListHeight = 90;
    static constexpr double kContentHeight = 520;

    ~TenderRobotViewController() override;

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;

    // Form values.
    int validType = 0;  // 0 days, 1 months
    int validDate = 0;  // counted from 1 in its unit
    int deadlineStart = 0;
    int deadlineEnd = 0;
    int creditStart = 0;
    int creditEnd = 0;
    long long robotId = 0;
    // From the load: 0 set up and off, 1 on, 2 none set up.
    int robotStatus = 0;
    // The chosen loan types ("1" ordinary, "2" credit, "3" net-value), in the order chosen.
    std::vector<std::string> bType;
    // bType as sent.
    std::string typeStr;
    // The loan types of the loaded robot.
    std::vector<std::string> borrowtype;
    // The credit levels offered by the server, texts and values in its order.
    std::vector<std::string> creditRating;
    std::vector<std::string> creditRatingValue;
    // The term rows ("1月" … "12月", "24月"), the validity rows in months and in
    // days, and the grades no control shows.
    std::array<std::vector<std::string>, 4> selectArr;
    std::vector<std::string> titleArr;
    // Whether no start or stop is waiting for its reply, as the replies tell
    // it: any reply sets it, the load's included. A second start or stop is
    // held back by the switch's own request, not by this.
    bool isTwoClick = true;
    std::shared_ptr<NetWorkClient> requestClient;

    // Views.
    std::shared_ptr<kit::ScrollView> scrollView;
    std::shared_ptr<kit::Label> statelabel;
    std::shared_ptr<kit::Label> moneylabel;
    std::shared_ptr<kit::CheckBox> dayBox;
    std::shared_ptr<kit::CheckBox> monthBox;
    std::shared_ptr<kit::ComboBox> validityCombo;
    std::shared_ptr<kit::TextField> bidAmount;
    std::shared_ptr<kit::TextField> minAmount;
    std::shared_ptr<kit::TextField> maxAmount;
    std::shared_ptr<kit::TextField> rateStart;
    std::shared_ptr<kit::TextField> rateEnd;
    std::shared_ptr<kit::ComboBox> minPeriod;
    std::shared_ptr<kit::ComboBox> maxPeriod;
    std::shared_ptr<kit::ComboBox> minCredit;
    std::shared_ptr<kit::ComboBox> maxCredit;
    std::shared_ptr<kit::TextField> remandAmount;
    std::shared_ptr<kit::CheckBox> ordinaryBox;
    std::shared_ptr<kit::CheckBox> creditBox;
    std::shared_ptr<kit::CheckBox> netValueBox;
    std::shared_ptr<kit::Button> startBtn;
    std::shared_ptr<kit::Button> keyBtn;

    void initData();
    void initView();
    void initNavigationBar();
    void requestData();
    void startBtnClick();
    void keyBtnClick();
    // Puts the form values into the controls.
    void setViewValue();
    // Ends the editing of every field of the form.
    void ControlAction();
    void backClick();

    // HTTPClientDelegate.
    void httpResponseSuccess(NetWorkClient& client, const std::shared_ptr<kit::DataTask>& task,
                             const kit::Json& reply) override;
    void httpResponseFailure(NetWorkClient& client, const std::shared_ptr<kit::DataTask>& task,
                             const kit::Error& error) override;
    void networkError() override;

    // kit::TextFieldDelegate.
    bool textFieldShouldReturn(kit::TextField& textField) override;
    // kit::ScrollViewDelegate: the choosers' lists follow their choosers.
    void scrollViewDidScroll(kit::ScrollView& scrollView) override;
    // kit::ComboBoxDelegate.
    void didChangeComboBoxValue(kit::ComboBox& comboBox, int selectedIndex) override;
    // kit::CheckBoxDelegate: told of every change, the user's and the screen's own.
    void didSelectedCheckBox(kit::CheckBox& checkBox, bool checked) override;

  private:
    std::shared_ptr<NetWorkClient> client();
    std::vector<std::shared_ptr<kit::ComboBox>> choosers() const;
    std::vector<std::shared_ptr<kit::TextField>> fields() const;
    void placeLists();
    void loaded(const kit::Value& reply);
    void showSwitched(bool robotOff);
    void fillForm();
    void clearForm();
    // The validity chooser with the days (or months) list and `text`.
    void showValidity(bool months, const std::string& text);
    void validityBoxChanged(bool days, bool checked);
    void loanTypeChanged(const std::string& code, bool checked);
    // Entry `number` (from 1) of `rows`, or the empty text past either end.
    static std::string entry(const std::vector<std::string>& rows, int number);
    // The credit level text whose value is `value`, or the empty text.
    std::string creditText(int value) const;
    static std::string termText(int months);

    // Set while the screen itself sets the form, so that the boxes it ticks
    // keep the validity it sets.
    bool fillingForm_ = false;
    // One start or stop at a time, whatever other reply comes in meanwhile;
    // after one whose answer was lost, none until the robot has been read again.
    RequestGate switchGate_;
};

}  // namespace mw
