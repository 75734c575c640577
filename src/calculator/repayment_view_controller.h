#pragma once

#include <memory>
#include <string>
#include <vector>

#include "calculator/repayment_types.h"
#include "calculator/repaymentcalculator.h"
#include "calculator/repaymentcalculator_mode.h"
#include "kit/ui/button.h"
#include "kit/ui/control.h"
#include "kit/ui/label.h"
#include "kit/ui/scroll_view.h"
#include "kit/ui/table_view.h"
#include "kit/ui/text_field.h"
#include "kit/widgets/check_box.h"
#include "kit/widgets/combo_box.h"
#include "net/http_client_delegate.h"
#include "net/net_work_client.h"
#include "screen/plain_view_controller.h"

namespace mw {

// The repayment calculator ("还款计算器"): a loan's amount, annual rate and
// term, a repayment way from the server's list (operation 163) and whether it
// counts in days go to the server on "计算" (operation 9); the page shows the
// monthly rate, the monthly payment, the total to repay and the schedule.
// The server computes every figure. It stands on the plain controller.
class RepaymentViewController : public PlainViewController,
                                public HTTPClientDelegate,
                                public kit::TextFieldDelegate,
                                public kit::TableViewDataSource,
                                public kit::TableViewDelegate {
  public:
    static constexpr const char* kTitle = "还款计算器";
    static constexpr const char* kCalculation = "9";
    static constexpr int kRequestWays = 163;
    static constexpr int kRequestCalculation = 9;
    static constexpr const char* kIncomplete = "请输入完整信息后再进行计算";
    static constexpr int kAmountTag = 80;
    static constexpr int kResultTag = 100;
    static constexpr int kComboTag = 123;
    static constexpr double kDownViewY = 465;
    static constexpr double kScheduleTop = 85;
    static constexpr double kRowHeight = 40;
    // The way whose schedule is a single row, whatever the server lists.
    static constexpr int kSinglePaymentWay = 2;

    ~RepaymentViewController() override;

    void viewDidLoad() override;
    void initData();
    void initView();
    void initNavigationBar();
    void requestData();
    // "计算": ends editing, checks the fields and sends the calculation.
    void calculateBtnClick();
    // Shows the last result.
    void setView();
    // Ends editing of the fields.
    void controlAction();
    void backClick();
    // Places the ways' drop-down list under the box.
    void placeList();

    RepaymentTypes types;
    std::shared_ptr<Repaymentcalculator> repaymentCal;
    std::vector<std::shared_ptr<RepaymentcalculatorMode>> collectionArrays;
    std::shared_ptr<NetWorkClient> requestClient;

    std::shared_ptr<kit::ScrollView> scrollView;
    std::shared_ptr<kit::View> topView;
    std::shared_ptr<kit::View> middleView;
    std::shared_ptr<kit::View> downView;
    std::shared_ptr<kit::Control> tapArea;
    std::shared_ptr<kit::TextField> amountField;
    std::shared_ptr<kit::TextField> rateField;
    std::shared_ptr<kit::TextField> termField;
    std::shared_ptr<kit::ComboBox> wayComboBox;
    std::shared_ptr<kit::CheckBox> check;
    std::shared_ptr<kit::Button> calculateBtn;
    // Amount, monthly rate, monthly payment, total (tags 100 to 103).
    std::vector<std::shared_ptr<kit::Label>> resultLabels;
    std::shared_ptr<kit::TableView> listView;

    // HTTPClientDelegate.
    void httpResponseSuccess(NetWorkClient& client, const std::shared_ptr<kit::DataTask>& task,
                             const kit::Json& reply) override;
    void networkError() override;
    // Only digits, "." and the line end go into the fields.
    bool shouldChangeCharactersInRange(kit::TextField& textField, kit::Range range,
                                       const std::string& replacement) override;
    bool textFieldShouldReturn(kit::TextField& textField) override;
    void scrollViewDidScroll(kit::ScrollView& scrollView) override;
    int numberOfRowsInSection(kit::TableView& tableView, int section) override;
    std::shared_ptr<kit::TableViewCell> cellForRowAtIndexPath(kit::TableView& tableView,
                                                              const kit::IndexPath& indexPath) override;
    double heightForRowAtIndexPath(kit::TableView& tableView, const kit::IndexPath& indexPath) override;

  private:
    std::shared_ptr<NetWorkClient> client();
    void waysArrived(const kit::Value& reply);
    void calculationArrived(const kit::Value& reply);
};

// Whether `text` holds only the characters a calculator field takes:
// digits, "." and the line end (a deletion, the empty text, is taken).
bool isCalculatorInput(const std::string& text);

}  // namespace mw
