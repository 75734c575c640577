#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "kit/foundation/json.h"
#include "kit/net/data_task.h"
#include "kit/ui/label.h"
#include "kit/ui/scroll_view.h"
#include "kit/ui/text_field.h"
#include "kit/ui/text_view.h"
#include "kit/widgets/combo_box.h"
#include "net/http_client_delegate.h"
#include "net/net_work_client.h"
#include "net/request_gate.h"
#include "screen/base_vc.h"
#include "screen/button_layer.h"

namespace mw {

// "提现": money out of the platform account to the bound bank card. Loads
// the usable balance and the card (operation 145), checks a typed amount
// against the minimum, the card and the balance, and submits it (operation
// 144); after an accepted withdrawal the form empties and the screen closes
// itself. No deal password is asked for.
class WithdrawalViewController : public BaseVC,
                                 public HTTPClientDelegate,
                                 public kit::ComboBoxDelegate,
                                 public kit::TextViewDelegate {
  public:
    // The kinds of request (isOPT), carried by each task's tag.
    static constexpr int kRequestLoad = 1;
    static constexpr int kRequestWithdraw = 2;
    // The smallest withdrawal, in yuan.
    static constexpr int kMinimumAmount = 100;
    // From the accepted withdrawal to the screen's close.
    static constexpr double kCloseDelay = 1.5;
    // The tag of the card chooser the handler below answers.
    static constexpr int kCardChooserTag = 1;
    // How far below the chooser's top its list opens.
    static constexpr double kCardListTop = 20;

    // The bound card as the load reply gives it.
    struct Card {
        std::int64_t bankCardId = 0;
        std::string bankName;
        // The whole card number.
        std::string account;
        std::string accountName;
    };

    ~WithdrawalViewController() override;

    void viewDidLoad() override;
    void viewWillDisappear(bool animated) override;

    void initView();
    // Operation 145: the balance and the card.
    void initData();
    // "提现记录": the withdrawal records.
    void WithdrawClick();
    // "确定": the checks, then operation 144.
    void SureClick();
    // A touch on the page outside the field puts the keyboard away.
    void touchesBegan();
    // Every text field and text view on the scroll view gives up the keyboard.
    void ControlAction();
    // The deal-password screen when the mobile is verified, else the security centre.
    void dealClick();
    void backClick();

    // The card line for a bound card: "建设银行(尾号3456)"; a number shorter
    // than 4 characters shows whole.
    static std::string cardLine(const std::string& bankName, const std::string& number);
    // The number as the chooser shows it: from 13 characters on, the first
    // 6, "*****" and the last 4; a shorter one whole.
    static std::string maskedCardNumber(const std::string& number);

    // HTTPClientDelegate.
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

    // kit::ComboBoxDelegate: a card of bankCards picked in a chooser tagged kCardChooserTag.
    void didChangeComboBoxValue(kit::ComboBox& comboBox, int selectedIndex) override;
    // kit::TextViewDelegate: the return key ends editing instead of a new line.
    bool shouldChangeTextInRange(kit::TextView& textView, kit::Range range,
                                 const std::string& replacement) override;
    // kit::ScrollViewDelegate: the card chooser's open list follows the chooser
    // as the content under it scrolls, kCardListTop below its top, a row per card.
    void scrollViewDidScroll(kit::ScrollView& scrollView) override;

    // The reply last asked for (bookkeeping; replies are read by their task's tag).
    std::int32_t isOPT = 0;
    // The usable balance as shown ("1,234.50"); its commas go at a submission.
    std::string useMoney;
    // The current card's number and id; empty and 0 until a card is loaded.
    std::string bankNumberStr;
    std::int32_t curr = 0;
    // The cards a chooser picks from: the loaded card, when there is one.
    std::vector<Card> bankCards;
    // Handed on by dealClick; nothing sets it.
    bool payPasswordStatus = false;

    std::shared_ptr<NetWorkClient> requestClient;
    std::shared_ptr<kit::TextField> Withdrawfield;
    std::shared_ptr<kit::Label> allMoneyL;
    std::shared_ptr<kit::Label> bankInfoL;
    std::shared_ptr<ButtonLayer> sureBtn;
    // A card chooser on a scroll view: this page lays out neither, so both
    // stay empty unless a form is built around them.
    std::shared_ptr<kit::ScrollView> scrollView;
    std::shared_ptr<kit::ComboBox> comboBox;

  private:
    // One withdrawal per tap: shut while one is out, after a lost reply until
    // the balance has been read back, and for good once one is accepted.
    RequestGate withdrawGate_;

    NetWorkClient& client();
    void showBalance(const std::string& amount);
    void showLoad(const kit::Value& reply);
    void withdrawalAccepted(const std::string& words);
};

}  // namespace mw
