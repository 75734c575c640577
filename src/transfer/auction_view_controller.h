#pragma once

#include <memory>
#include <string>

#include "kit/ui/button.h"
#include "kit/ui/control.h"
#include "kit/ui/label.h"
#include "kit/ui/slider.h"
#include "kit/ui/text_field.h"
#include "net/http_client_delegate.h"
#include "net/net_work_client.h"
#include "net/request_gate.h"
#include "screen/plain_view_controller.h"

namespace mw {

// "竞拍": a bid on one creditor right on sale. Shows the lender's usable
// balance and lets the bid be chosen between the auction's base price and the
// principal (each brought to whole yuan within them) with a slider, minus and
// plus (a tap or a long press) or the keyboard, a typed bid being brought into
// the range when the typing ends; asks for the deal password when the
// transfer wants one and offers to set one up when the lender has none. The
// information (operation 33) is loaded when the view loads, and again after a
// bid whose answer was lost, keeping the bid the person chose; a bid is
// operation 34. An accepted bid tells the market ("AuctionRefresh") and goes
// back to the root of the stack. The screen draws its own blue header, so the
// container's bar is hidden while it shows.
//
// Opened by the market, the transfer detail, the auction records and the
// borrower page, each for a logged-in user only.
class AuctionViewController : public PlainViewController,
                              public HTTPClientDelegate,
                              public kit::TextFieldDelegate {
  public:
    // The kinds of request, carried as the task's tag.
    static constexpr int kRequestInformation = 33;
    static constexpr int kRequestBid = 34;
    // Posted, with this screen as object, when a bid is accepted.
    static constexpr const char* kRefreshNotification = "AuctionRefresh";
    // The pause between an accepted bid and the return to the root.
    static constexpr double kReturnDelay = 0.6;
    // The amount field's and the password field's tags, and the password caption's.
    static constexpr int kAmountFieldTag = 101;
    static constexpr int kPasswordFieldTag = 102;
    static constexpr int kPasswordCaptionTag = 1008;
    // How long a press on minus or plus is held before it steps.
    static constexpr double kLongPressDuration = 0.8;
    // The loan the share names.
    static constexpr const char* kShareBidId = "1111";

    ~AuctionViewController() override;

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;

    // Inputs, set before the push: the transfer bid on, and (from the detail)
    // its number, kept but not shown.
    std::string creditorId;
    std::string debtNo;

    // The bid range in whole yuan; 0 until the information arrives.
    double minAmount = 0;
    double maxAmount = 0;

    // Views.
    std::shared_ptr<kit::View> headerView;
    std::shared_ptr<kit::Label> balancelLabel;
    std::shared_ptr<kit::View> backView2;
    std::shared_ptr<kit::Button> cutButton;
    std::shared_ptr<kit::Button> addButton;
    std::shared_ptr<kit::Label> minValue;
    std::shared_ptr<kit::Label> needLabel;
    std::shared_ptr<kit::Slider> slider;
    std::shared_ptr<kit::TextField> TendermoneyField;
    std::shared_ptr<kit::Label> passwordLabel;
    std::shared_ptr<kit::TextField> passwordField;
    // Built with the panel, shown only to a lender without a deal password.
    std::shared_ptr<kit::Button> setBtn;
    std::shared_ptr<kit::Button> tenderBtn;
    // Made on the first request.
    std::shared_ptr<NetWorkClient> requestClient;

    void initData();
    void initView1();
    void initNavigationBar();

    // The amount controls, kept in step with each other.
    void sliderChange(kit::Control& sender);
    void cutValue();
    void addValue();
    void valueChange();
    // A touch on the panel's free space ends the typing.
    void ControlAction();

    // "设置交易密码", "立即竞拍" and the header's back button.
    void setBtnClick();
    void tenderBtnClick();
    void backClick();
    // Not bound to any control: the recharge screen pushed over this one.
    void RechargeBtnClick();
    // Not bound to any control: the loan page shared, or the login asked for.
    void ShareClick();

    // HTTPClientDelegate.
    void startRequest() override;
    void httpResponseSuccess(NetWorkClient& client, const std::shared_ptr<kit::DataTask>& task,
                             const kit::Json& reply) override;
    void httpResponseFailure(NetWorkClient& client, const std::shared_ptr<kit::DataTask>& task,
                             const kit::Error& error) override;
    void networkError() override;

    // kit::TextFieldDelegate.
    bool shouldChangeCharactersInRange(kit::TextField& textField, kit::Range range,
                                       const std::string& replacement) override;
    void textFieldDidBeginEditing(kit::TextField& textField) override;
    void textFieldDidEndEditing(kit::TextField& textField) override;
    bool textFieldShouldReturn(kit::TextField& textField) override;

  private:
    void buildHeader(double width);
    void buildPanel(double width);
    NetWorkClient& client();
    void stepBy(double delta);
    void showWholeSliderValue();
    // The typed amount brought to the nearer end of the range when outside it.
    void keepAmountInRange();
    void loadInformation(const kit::Value& reply);
    void bidAccepted(const kit::Value& reply);

    // Whether the page was lifted above the keyboard.
    bool lifted_ = false;
    // One bid at a time, and none once one was accepted.
    RequestGate bidGate_;
};

}  // namespace mw
