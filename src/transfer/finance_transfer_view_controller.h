#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "kit/foundation/json.h"
#include "kit/net/parameters.h"
#include "kit/ui/button.h"
#include "kit/ui/label.h"
#include "kit/ui/scroll_view.h"
#include "kit/ui/text_field.h"
#include "kit/ui/text_view.h"
#include "kit/widgets/combo_box.h"
#include "net/http_client_delegate.h"
#include "net/net_work_client.h"
#include "net/request_gate.h"
#include "screen/plain_view_controller.h"

namespace mw {

// "债权转让": the lender puts one of its investments up for transfer as a
// creditor right: a title, a base price for the principal still to collect,
// the way (auction, or directed to a named member), the period in days and a
// reason. "确认申请" sends the application (operation 43); once it is
// accepted the form leaves and, 0.6 s later, "FinanceSuccess" tells the list
// that opened it to reload. "借款详情" opens the bid behind the investment.
//
// Pushed by the list of the lender's bids in collection, which sets the three
// inputs first.
class FinanceTransferViewController : public PlainViewController,
                                      public HTTPClientDelegate,
                                      public kit::ScrollViewDelegate,
                                      public kit::TextFieldDelegate,
                                      public kit::ComboBoxDelegate {
  public:
    // Posted, with the form as its object, once an application was accepted.
    static constexpr const char* kSuccessNotification = "FinanceSuccess";
    static constexpr int kRequestApply = 43;
    // Between the pop after an accepted application and the notification.
    static constexpr double kSuccessDelay = 0.6;

    // The two boxes' tags.
    static constexpr int kWayBoxTag = 0;
    static constexpr int kPeriodBoxTag = 1;
    // `status`: the way of transfer as "transferWay" sends it.
    static constexpr int kNoWay = 0;
    static constexpr int kDirected = 1;
    static constexpr int kAuction = 2;

    static constexpr const char* kPrompt = "- 请选择 -";
    static constexpr const char* kApplyTitle = "确认申请";
    static constexpr const char* kEmptyTitleMessage = "输入内容有误";
    // A box's open list starts this far below the box's top, a row per choice.
    static constexpr double kListOffset = 20;

    ~FinanceTransferViewController() override;

    void viewDidLoad() override;
    void viewDidAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;

    // Inputs, set by the opener before the push.
    // The investment, sent as "invest_id".
    std::int32_t investId = 0;
    // The principal still to collect as the opener formatted it, shown in
    // "注:代收本金为%@元".
    std::string bidAmount;
    // The bid "借款详情" opens.
    std::string borrowID;

    // The way choices and the period choices.
    std::array<std::vector<std::string>, 2> selectedArr;
    int status = kNoWay;
    // Days, 1 to 5; 0 until a period is chosen.
    int transferPeriods = 0;

    std::shared_ptr<kit::ScrollView> scrollView;
    std::shared_ptr<kit::ComboBox> comboBox;
    std::shared_ptr<kit::ComboBox> dateBox;
    std::shared_ptr<kit::TextField> transferTitle;
    std::shared_ptr<kit::TextField> transferBP;
    std::shared_ptr<kit::TextField> NameTextField;
    std::shared_ptr<kit::TextView> transferReason;
    std::shared_ptr<kit::Label> DateLabel;
    std::shared_ptr<kit::Label> reasonLabel;
    std::shared_ptr<kit::Label> NameLabel;
    std::shared_ptr<kit::Button> SureBtn;
    // Made on the first application.
    std::shared_ptr<NetWorkClient> requestClient;

    void initData();
    void initView();
    void initNavigationBar();
    void backClick();
    void DetailClick();
    // A touch on the form's free space ends the typing.
    void ControlAction();
    void SureBtnClick();

    // What an application sends, from the current user's id and the form.
    kit::Parameters applicationParameters(const std::string& userId) const;

    // kit::ComboBoxDelegate.
    void didChangeComboBoxValue(kit::ComboBox& box, int selectedIndex) override;
    // kit::ScrollViewDelegate.
    void scrollViewDidScroll(kit::ScrollView& scrollView) override;
    // kit::TextFieldDelegate.
    bool textFieldShouldReturn(kit::TextField& textField) override;

    // HTTPClientDelegate.
    void httpResponseFailure(NetWorkClient& client, const std::shared_ptr<kit::DataTask>& task,
                             const kit::Error& error) override;
    void networkError() override;
    // How a change this screen sent ended: accepted (by its answer or found
    // done after a lost reply) or refused, it ends here; the rest the ledger
    // of changes says.
    bool changeEnded(NetWorkClient& client, const std::shared_ptr<kit::DataTask>& task,
                     const ChangeOutcome& outcome) override;

  private:
    void applicationAccepted(const std::string& words);
    // The rows from the period row down, for the way chosen.
    void layOutForWay();
    // Each box's list lies under it as the form scrolls.
    void placeLists();

    // One application at a time, and none once one was accepted. After one
    // whose answer was lost the ledger of changes answers the next tap.
    RequestGate applyGate_;
};

}  // namespace mw
