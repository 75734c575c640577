#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "funds/bank_card.h"
#include "kit/foundation/notification_center.h"
#include "kit/net/parameters.h"
#include "kit/ui/label.h"
#include "kit/ui/picker_view.h"
#include "kit/ui/table_view.h"
#include "kit/ui/text_field.h"
#include "kit/widgets/combo_box.h"
#include "net/http_client_delegate.h"
#include "net/net_work_client.h"
#include "net/request_gate.h"
#include "screen/base_vc.h"
#include "screen/button_layer.h"

namespace mw {

// "添加银行卡": binds a debit card in the holder's name. A form in a table:
// card number, the phone reserved at the bank, the holder's name and an SMS
// code; "获取验证码" asks for the code (operation 167) and counts down 120 s,
// "下一步" checks the form in a fixed order and binds the card (operation 99).
// "绑定说明" opens the banks' limits under that title.
//
// Each request carries its kind as its tag (kRequestCode, kRequestBind,
// kRequestOlderBind); the HUD shows for the binding only.
//
// The class also carries an older form (initView): name, card number, a bank
// from the bank chooser, province and city from a two-column picker and the
// branch. The loading path never builds it, and nothing fills its bank,
// province and city lists; a choice whose position lies outside its list
// changes nothing.
class AddBankVCardViewController : public BaseVC,
                                   public HTTPClientDelegate,
                                   public kit::TableViewDataSource,
                                   public kit::TableViewDelegate,
                                   public kit::TextFieldDelegate,
                                   public kit::ComboBoxDelegate,
                                   public kit::PickerViewDataSource,
                                   public kit::PickerViewDelegate {
  public:
    static constexpr const char* kCodeOperation = "167";
    static constexpr const char* kBindOperation = "99";
    static constexpr int kRequestCode = 1;
    static constexpr int kRequestBind = 2;
    // The first field's tag; row N's field is kFieldTag + N.
    static constexpr int kFieldTag = 100;
    static constexpr const char* kCellIdentifier = "AddBankCell";
    // The older form's bank chooser reports its row by this broadcast.
    static constexpr const char* kSelectBankNotification = "selectBank";
    // How far the form rises while the code is typed on a small screen.
    static constexpr double kCodeLift = 60;
    static constexpr double kLiftDuration = 0.25;

    ~AddBankVCardViewController() override;

    // Inputs: the card to edit (none when one is added) and 0 add / 1 edit.
    // Neither changes the form, which always starts empty.
    std::shared_ptr<BankCard> bankCard;
    std::int64_t editType = 0;

    void viewDidLoad() override;
    void viewWillDisappear(bool animated) override;
    void initData();
    void createView();

    // Copies the four fields' texts, ending their editing.
    void getTextFieldString();
    // "获取验证码".
    void getCerification(kit::Control& sender);
    // "下一步".
    void sureBtnClick();
    // "绑定说明".
    void bankInfo();
    // The older form's bank chooser; that form is not shown.
    // The bank chooser's "selectBank": the chosen position as text.
    void selectBank(const kit::Notification& notification);

    // BaseVC.
    void keyboardWillHide(const kit::Notification& notification) override;

    // HTTPClientDelegate.
    void startRequest() override;
    void httpResponseSuccess(NetWorkClient& client, const std::shared_ptr<kit::DataTask>& task,
                             const kit::Json& reply) override;
    void httpResponseFailure(NetWorkClient& client, const std::shared_ptr<kit::DataTask>& task,
                             const kit::Error& error) override;
    // Its failure report says a lost change's words itself.
    bool changeEnded(NetWorkClient& client, const std::shared_ptr<kit::DataTask>& task,
                     const ChangeOutcome& outcome) override;
    void networkError() override;

    // TextFieldDelegate.
    void textFieldDidBeginEditing(kit::TextField& textField) override;
    bool textFieldShouldReturn(kit::TextField& textField) override;

    // Table.
    int numberOfRowsInSection(kit::TableView& tableView, int section) override;
    std::shared_ptr<kit::TableViewCell> cellForRowAtIndexPath(kit::TableView& tableView,
                                                              const kit::IndexPath& indexPath) override;
    double heightForRowAtIndexPath(kit::TableView& tableView, const kit::IndexPath& indexPath) override;
    double heightForHeaderInSection(kit::TableView& tableView, int section) override;
    double heightForFooterInSection(kit::TableView& tableView, int section) override;
    std::shared_ptr<kit::View> viewForHeaderInSection(kit::TableView& tableView, int section) override;
    std::shared_ptr<kit::View> viewForFooterInSection(kit::TableView& tableView, int section) override;

    // The kind of request being sent (startRequest reads it while sending);
    // 0 after a successful reply.
    std::int64_t requestNum = 0;
    std::vector<std::string> titleArr;
    std::string bankStr;
    std::string telStr;
    std::string nameStr;
    std::string verificationStr;
    // Found by tag the first time a field starts editing.
    std::shared_ptr<kit::TextField> bankTextField;
    std::shared_ptr<kit::TextField> telTextField;
    std::shared_ptr<kit::TextField> nameField;
    std::shared_ptr<kit::TextField> verificationTextField;
    // The buttons of rows 3 and 4 as last built.
    std::shared_ptr<ButtonLayer> codeBtn;
    std::shared_ptr<ButtonLayer> sureBtn;
    std::shared_ptr<kit::TableView> bankTableV;
    std::shared_ptr<NetWorkClient> requestClient;

    // The older form's state (its start values; nothing fills the lists).
    std::string bankIdStr;
    std::string provinceIdStr;
    std::string cityIdStr;
    std::string provinceStr;
    std::string screenStr;
    std::vector<std::string> bankIdArr;
    std::vector<std::string> bankCodeNameArr;
    std::vector<std::string> provincesArr;
    std::vector<std::string> provinceIdArr;
    std::vector<std::string> citysArr;
    std::vector<std::string> cityIdArr;

    // ---- The older form
    static constexpr int kRequestOlderBind = 3;
    static constexpr const char* kCityOperation = "169";
    static constexpr int kProvinceBoxTag = 201;
    static constexpr int kCityBoxTag = 202;
    // A bank box the form does not build.
    static constexpr int kBankBoxTag = 203;
    static constexpr int kCardNumberTag = 1100;
    static constexpr double kPanelHeight = 200;
    static constexpr double kPanelDuration = 0.5;

    struct CityRecord {
        std::string name;
        std::int64_t rowId = 0;
    };

    void initView();
    void initNavigationBar();
    // Pops, animated.
    void backClick();
    // A touch outside the fields ends their editing.
    void ControlAction();
    void bankTap();
    void cityTap();
    void cancelClick();
    void sureClick();
    // Binds with the older keys; no control sends it.
    void requestData();
    // Prepares the cities of a province (operation 169) and sends nothing.
    void requestCityData(const std::string& provinceId);

    // ComboBoxDelegate: the province and city boxes, by tag.
    void didChangeComboBoxValue(kit::ComboBox& comboBox, int selectedIndex) override;

    // The picker: provinces in column 0, the province's cities in column 1.
    // The form never makes itself the picker's data source.
    int numberOfComponentsInPickerView(kit::PickerView& pickerView) override;
    int numberOfRowsInComponent(kit::PickerView& pickerView, int component) override;
    std::string titleForRow(kit::PickerView& pickerView, int row, int component) override;
    void didSelectRow(kit::PickerView& pickerView, int row, int component) override;

    // Province id → its city records.
    std::map<std::string, std::vector<CityRecord>> cityDics;
    // The chosen province's city records.
    std::vector<CityRecord> cityNameArr;
    std::shared_ptr<kit::TextField> idField;
    std::shared_ptr<kit::TextField> branchbankField;
    std::shared_ptr<kit::Label> bankLabel;
    std::shared_ptr<kit::Label> provinceCityLabel;
    // Built but never put on screen.
    std::shared_ptr<kit::ComboBox> provinceComboBox;
    std::shared_ptr<kit::ComboBox> cityComboBox;
    std::shared_ptr<kit::View> provinceBackView;
    std::shared_ptr<kit::PickerView> pickerView;
    std::shared_ptr<kit::Button> olderSureBtn;
    // What requestCityData prepared last.
    kit::Parameters cityParameters;

  private:
    // One request per tap: the code, and the binding (either form's), each
    // shut while its request is out and, once its reply was lost, until the
    // form is opened again; the binding for good once accepted.
    RequestGate codeGate_;
    RequestGate bindGate_;

    void getTextFieldView();
    std::shared_ptr<kit::TextField> fieldOfRow(int row);
    // The form's frame, lifted by `lift` points.
    void moveTable(double lift);
    std::shared_ptr<kit::View> noteView(const std::string& text);
    // The older form's fields end editing.
    void endOlderEditing();
    void movePanel(double y, std::function<void(bool)> completion = nullptr);
};

}  // namespace mw
