#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "account/account_info.h"
#include "account/account_item.h"
#include "account/lookup_list.h"
#include "kit/foundation/notification_center.h"
#include "kit/net/data_task.h"
#include "kit/net/http_session.h"
#include "kit/ui/action_sheet.h"
#include "kit/ui/bar_button_item.h"
#include "kit/ui/image.h"
#include "kit/ui/picker_view.h"
#include "kit/ui/table_view.h"
#include "kit/ui/text_field.h"
#include "kit/widgets/image_picker_controller.h"
#include "net/http_client_delegate.h"
#include "net/net_work_client.h"
#include "net/request_gate.h"
#include "screen/plain_view_controller.h"

namespace mw {

// "资料", the signed-in user's profile: a header row (avatar, user name, the
// QR mark) and the basic-information form (sex, age, education, marital
// status, registered residence, detailed address), loaded with operation 3
// and saved with "保存" (operation 24).
//
// The choice rows are edited on a picker panel that rises from the bottom.
// A row tap presets the picker's kind from the row the picker shows (as the
// previous kind left it) and turning the picker changes the pending choice;
// only "确定" writes the pending choice into the row and the record, so "取消"
// drops it and "保存" sends only what the user confirmed.
//
// A tap on the avatar offers the camera or the album; the cropped picture is
// uploaded 0.5 s after the picker closes (a multipart POST outside the signed
// service requests) and becomes the user's avatar.
//
// The screen leaves by showing the side menu over the tabs when it is the
// menu's content, and by closing when it was presented.
class AccountInfoViewController : public PlainViewController,
                                  public HTTPClientDelegate,
                                  public kit::TableViewDataSource,
                                  public kit::TableViewDelegate,
                                  public kit::TextFieldDelegate,
                                  public kit::PickerViewDataSource,
                                  public kit::PickerViewDelegate,
                                  public kit::ActionSheetDelegate,
                                  public kit::ImagePickerControllerDelegate {
  public:
    static constexpr const char* kLoadOperation = "3";
    static constexpr const char* kSaveOperation = "24";
    static constexpr int kRequestLoad = 1;
    static constexpr int kRequestSave = 2;
    static constexpr const char* kNotSet = "未设置";
    // The detailed-address field is tagged with its row + 100.
    static constexpr int kAddressTag = 105;
    static constexpr int kAddressRow = 5;
    // Picker kinds.
    static constexpr const char* kKindSex = "性别";
    static constexpr const char* kKindAge = "年龄";
    static constexpr const char* kKindEducation = "学历";
    static constexpr const char* kKindMarriage = "婚姻";
    static constexpr const char* kKindCity = "城市";
    static constexpr const char* kKindCar = "购车";
    static constexpr const char* kKindHouse = "购房";
    // The second column starts with this province's cities.
    static constexpr const char* kFirstProvince = "110000";
    static constexpr double kPanelHeight = 200;
    static constexpr double kPanelShowDuration = 0.25;
    static constexpr double kPanelHideDuration = 0.5;
    static constexpr double kKeyboardDuration = 0.3;
    static constexpr double kUploadDelay = 0.5;
    static constexpr double kCloseDelay = 0.6;

    ~AccountInfoViewController() override;

    // Inputs from the loan pages that present the screen; stored only.
    std::int64_t typeNum = 0;
    std::weak_ptr<kit::ViewController> cbsVC;
    std::weak_ptr<kit::ViewController> pdpVC;

    void viewDidLoad() override;
    void viewWillDisappear(bool animated) override;
    void initData();
    void initView();
    void initNavigationBar();
    std::shared_ptr<kit::BarButtonItem> barBackButton();
    // Back: closes a presented profile, else shows the menu over the tabs.
    void backClick();
    // Operation 3 for the current user; without one the re-login prompt.
    void requestData();
    // "保存": sends the form once the profile has loaded, and until then
    // loads it again.
    void submitAccountInfo();

    // The picker panel's buttons.
    void sureClick();
    void cancelClick();

    // ---- The avatar
    // The header row's avatar tap: the sheet "设置头像".
    void changeIcon();
    // Uploads `image` as the avatar (nothing without a picture or a user).
    void saveImage(const std::shared_ptr<const kit::Image>& image);

    void keyboardWillHide(const kit::Notification& notification);

    // HTTPClientDelegate.
    void startRequest() override;
    void httpResponseSuccess(NetWorkClient& client, const std::shared_ptr<kit::DataTask>& task,
                             const kit::Json& reply) override;
    void httpResponseFailure(NetWorkClient& client, const std::shared_ptr<kit::DataTask>& task,
                             const kit::Error& error) override;
    void networkError() override;

    // Table.
    int numberOfSectionsInTableView(kit::TableView& tableView) override;
    int numberOfRowsInSection(kit::TableView& tableView, int section) override;
    std::shared_ptr<kit::TableViewCell> cellForRowAtIndexPath(kit::TableView& tableView,
                                                              const kit::IndexPath& indexPath) override;
    double heightForRowAtIndexPath(kit::TableView& tableView, const kit::IndexPath& indexPath) override;
    double heightForHeaderInSection(kit::TableView& tableView, int section) override;
    double heightForFooterInSection(kit::TableView& tableView, int section) override;
    void didSelectRowAtIndexPath(kit::TableView& tableView, const kit::IndexPath& indexPath) override;

    // The address field.
    void textFieldDidBeginEditing(kit::TextField& textField) override;
    void textFieldDidEndEditing(kit::TextField& textField) override;
    bool textFieldShouldReturn(kit::TextField& textField) override;

    // Picker.
    int numberOfComponentsInPickerView(kit::PickerView& pickerView) override;
    int numberOfRowsInComponent(kit::PickerView& pickerView, int component) override;
    std::string titleForRow(kit::PickerView& pickerView, int row, int component) override;
    void didSelectRow(kit::PickerView& pickerView, int row, int component) override;

    // The avatar sheet and the image picker.
    void actionSheetClickedButtonAtIndex(kit::ActionSheet& sheet, int buttonIndex) override;
    void imagePickerController(kit::ImagePickerController& picker, const kit::ImagePickerInfo& info) override;
    void imagePickerControllerDidCancel(kit::ImagePickerController& picker) override;

    // ---- State
    // What the form shows and "保存" sends.
    AccountInfo accountInfo;
    // The choice being made on the picker; "确定" copies its kind's fields
    // into accountInfo.
    AccountInfo pendingInfo;
    std::shared_ptr<kit::TableView> accountTableView;
    std::shared_ptr<kit::View> provinceBackView;
    std::shared_ptr<kit::PickerView> pickerView;
    std::shared_ptr<kit::TextField> addressTextF;
    // The last picture picked.
    std::shared_ptr<const kit::Image> hearImg;
    std::shared_ptr<NetWorkClient> requestClient;

    // Lookup lists of operation 3.
    LookupList provinces;
    LookupList houses;
    LookupList cars;
    LookupList marriages;
    LookupList educations;
    // Province id text → its cities in reply order; city id text → city.
    std::map<std::string, std::vector<AccountItem>> cityDics;
    std::map<std::string, AccountItem> cityInitDics;
    // The second column: the cities of one province.
    std::vector<std::string> citysArr;
    std::vector<std::string> cityIdArr;
    std::vector<std::string> sexsArr;
    std::vector<std::string> agesArr;

    std::vector<std::string> titleArr;
    // The texts of rows 0 to 4; empty until the load.
    std::vector<std::string> detailArr;
    std::string screenTypeStr;
    // Pending texts, one per kind: what "确定" writes into the row.
    std::string sexStr;
    std::string ageStr;
    std::string educationStr;
    std::string marriageStr;
    std::string cityStr;
    std::string carStr;
    std::string houseStr;
    std::string addressString;

  private:
    void fillForm(const kit::Value& reply);
    void buildLookups(const kit::Value& reply);
    // The cities of the province `provinceId` into the second column; false
    // (the column unchanged) when it has none.
    bool showCitiesOf(std::int64_t provinceId);
    const std::string* entry(const std::vector<std::string>& list, std::int64_t index) const;
    void presetKind(int row);
    void showPanel();
    void hidePanel(std::function<void()> completion);
    void movePanel(double y, double duration, std::function<void()> completion);
    void moveView(double y);
    std::shared_ptr<NetWorkClient> client();
    // Whether the screen was presented (its way out is to close).
    bool isPresented() const;
    // Back and a saved form: the menu over the tabs, or closed when presented.
    void leave();
    // The upload's reply: the user and the remembered avatar change whether
    // or not the screen is still there.
    static void uploadFinished(const std::weak_ptr<AccountInfoViewController>& screen,
                               const std::shared_ptr<kit::DataTask>& task, const kit::HttpResult& result);

    std::shared_ptr<kit::TableViewCell> addressCell_;
    std::shared_ptr<kit::HttpSession> uploadSession_;
    // One save and one upload at a time; each shut for good once accepted
    // when the screen goes with it. After a save whose answer was lost, none
    // until the profile has been read again; the profile does not carry the
    // avatar, so after a lost upload none until the screen is opened anew.
    RequestGate saveGate_;
    RequestGate avatarGate_;
    // One load at a time; a save before the profile has arrived asks again.
    RequestGate loadGate_{RequestGate::Kind::Load};
    bool profileLoaded_ = false;
};

}  // namespace mw
