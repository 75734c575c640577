#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "borrow/material_photo_upload.h"
#include "kit/foundation/json.h"
#include "kit/ui/button.h"
#include "kit/ui/image_view.h"
#include "kit/ui/label.h"
#include "kit/ui/text_field.h"
#include "kit/ui/text_view.h"
#include "kit/widgets/check_box.h"
#include "kit/widgets/combo_box.h"
#include "kit/widgets/keyboard_avoiding_scroll_view.h"
#include "net/http_client_delegate.h"
#include "net/net_work_client.h"
#include "net/request_gate.h"
#include "screen/plain_view_controller.h"

namespace mw {

// "发布借款": the borrower publishes a loan under one loan product. The
// product's choices (purposes, periods per unit, repayment ways, full-bid
// periods, the limits shown as hints and maybe the product's own picture)
// come with operation 20 as the form loads; "提交发布" checks that every
// entry is there and sends the loan with operation 21; an accepted loan
// opens the success page, a reward above the balance ("-999") the recharge
// screen.
//
// The interest label follows every choice and every edit of the amount,
// share and rate. The picture is picked and uploaded through
// MaterialPhotoUpload; the name the server gives it is the loan's
// "imageFilename".
class ReleaseBorrowInfoViewController : public PlainViewController,
                                        public HTTPClientDelegate,
                                        public kit::TextFieldDelegate,
                                        public kit::TextViewDelegate,
                                        public kit::ComboBoxDelegate,
                                        public kit::CheckBoxDelegate,
                                        public MaterialPhotoUploadDelegate {
  public:
    // The kinds of request (their operations), carried as the task's tag.
    static constexpr int kRequestOptions = 20;
    static constexpr int kRequestSubmit = 21;

    // Tags of the combo boxes, check boxes, fields and the description.
    static constexpr int kPurposeTag = 201;
    static constexpr int kUnitTag = 202;
    static constexpr int kPeriodTag = 203;
    static constexpr int kWayTag = 204;
    static constexpr int kFullScaleTag = 205;
    static constexpr int kMinAmountBoxTag = 101;
    static constexpr int kAverageBoxTag = 102;
    static constexpr int kNoRewardBoxTag = 103;
    static constexpr int kFixedRewardBoxTag = 104;
    static constexpr int kShareRewardBoxTag = 105;
    static constexpr int kTitleTag = 301;
    static constexpr int kAmountTag = 302;
    static constexpr int kMinAmountTag = 303;
    static constexpr int kAverageTag = 304;
    static constexpr int kRateTag = 305;
    static constexpr int kFixedRewardTag = 307;
    static constexpr int kShareRewardTag = 308;
    static constexpr int kDescriptionTag = 99;

    static constexpr const char* kOneOffWay = "一次性还款";
    static constexpr const char* kChooseWay = "选择还款方式";
    static constexpr const char* kChoose = "-请选择-";
    static constexpr const char* kDescriptionPlaceholder = "请输入借款详情...";
    static constexpr const char* kPendingState = "等待平台审核中...";
    static constexpr std::size_t kDescriptionLimit = 200;
    static constexpr double kJpegQuality = 1.0;

    ~ReleaseBorrowInfoViewController() override;

    // ---- Set by the opener
    std::string productID;
    // 1 for "秒还借款": days only, repaid at once.
    int isRepayment = 0;

    void viewDidLoad() override;
    void viewDidAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    void initData();
    void initView();
    void initNavigationBar();
    void backClick();
    // Every input gives up the keyboard.
    void controlAction();
    // Every edit of the amount, the average share and the rate.
    void valueChange(kit::TextField& field);
    // Writes the estimate into interestLabel; leaves it when there is none.
    void getInterest(double periods, std::int64_t units, double apr, double amount, std::int64_t rType);
    // "提交发布".
    void SubmitBtnClick();
    // "上传图片".
    void PostBtnClick();

    // HTTPClientDelegate.
    void httpResponseSuccess(NetWorkClient& client, const std::shared_ptr<kit::DataTask>& task,
                             const kit::Json& reply) override;
    void httpResponseFailure(NetWorkClient& client, const std::shared_ptr<kit::DataTask>& task,
                             const kit::Error& error) override;
    void networkError() override;

    // kit::TextFieldDelegate: the number fields take digits and "." only.
    bool shouldChangeCharactersInRange(kit::TextField& textField, kit::Range range,
                                       const std::string& replacement) override;
    bool textFieldShouldReturn(kit::TextField& textField) override;
    // kit::TextViewDelegate: the description, and the page's scrolling.
    bool shouldChangeTextInRange(kit::TextView& textView, kit::Range range,
                                 const std::string& replacement) override;
    void textViewDidChange(kit::TextView& textView) override;
    void textViewDidBeginEditing(kit::TextView& textView) override;
    void textViewDidEndEditing(kit::TextView& textView) override;
    void scrollViewDidScroll(kit::ScrollView& scrollView) override;
    // kit::ComboBoxDelegate.
    void didChangeComboBoxValue(kit::ComboBox& comboBox, int selectedIndex) override;
    // kit::CheckBoxDelegate: told of every change, the user's and the form's own.
    void didSelectedCheckBox(kit::CheckBox& checkBox, bool checked) override;
    // MaterialPhotoUploadDelegate.
    void photoPicked(const std::shared_ptr<const kit::Image>& image) override;
    void photoUploaded(const std::string& fileName) override;

    // ---- Working values
    double amountNum = 0;
    double aprNum = 0;
    double peroidNum = 0;
    // -1 year, 0 month, 1 day.
    std::int64_t unitNum = 0;
    // The estimate's repayment type: 1-based position of the way among the usable ones.
    std::int64_t rtypeNum = 0;
    std::vector<std::string> unitsArr;
    std::vector<std::string> dataArr;
    std::vector<std::string> purposeIdArr;
    std::vector<std::string> yearArr;
    std::vector<std::string> monthArr;
    std::vector<std::string> dayArr;
    std::vector<std::string> limitTimeArr;
    std::vector<std::string> wayArr;
    std::vector<std::string> repaymentIdArr;
    std::vector<std::string> fullDateArr;
    std::vector<std::string> requireArr;
    // Nothing until chosen.
    std::optional<std::string> purposeIdStr;
    std::optional<std::string> periodUnitStr;
    std::optional<std::string> periodStr;
    std::optional<std::string> repaymentIdStr;
    std::optional<std::string> investPeriodStr;
    // "-1" none chosen yet, "0" no reward, "1" fixed bonus, "2" share of the total.
    std::string bonusTypeStr = "-1";
    // The picture's name on the server: the product's own, or the upload's.
    std::string borrowImgStr;
    std::shared_ptr<NetWorkClient> requestClient;
    std::shared_ptr<MaterialPhotoUpload> photoUpload;

    // ---- Views
    std::shared_ptr<kit::KeyboardAvoidingScrollView> scrollView;
    // The purpose box.
    std::shared_ptr<kit::ComboBox> ComboBox;
    std::shared_ptr<kit::TextField> titleField;
    std::shared_ptr<kit::TextField> moneyField;
    std::shared_ptr<kit::ComboBox> unitsComboBox;
    std::shared_ptr<kit::ComboBox> deadlineComboBox;
    std::shared_ptr<kit::ComboBox> wayComboBox;
    std::shared_ptr<kit::CheckBox> check1;
    std::shared_ptr<kit::TextField> MinmoneyField;
    std::shared_ptr<kit::Label> MintextView;
    std::shared_ptr<kit::CheckBox> check2;
    std::shared_ptr<kit::TextField> averageField;
    std::shared_ptr<kit::Label> portionLabel;
    std::shared_ptr<kit::Label> averagetextView;
    std::shared_ptr<kit::ComboBox> fullScaleComboBox;
    std::shared_ptr<kit::TextField> rateField;
    std::shared_ptr<kit::Label> ratetextView;
    std::shared_ptr<kit::Label> interestLabel;
    std::shared_ptr<kit::ImageView> imgView;
    std::shared_ptr<kit::Button> postBtnBtn;
    std::shared_ptr<kit::TextView> detailstextView;
    std::shared_ptr<kit::Label> uiLabel;
    std::shared_ptr<kit::CheckBox> check3;
    std::shared_ptr<kit::CheckBox> check4;
    std::shared_ptr<kit::CheckBox> check5;
    std::shared_ptr<kit::TextField> fixedField;
    std::shared_ptr<kit::TextField> totalField;
    std::shared_ptr<kit::Button> SubmitBtn;

  private:
    std::shared_ptr<NetWorkClient> client();
    void optionsArrived(const kit::Value& reply);
    void submitAnswered(const kit::Value& reply);
    // The first check the entries fail, or nothing.
    std::optional<std::string> failedCheck() const;
    void sendSubmit();
    void recomputeInterest();
    void setSubmitUsable(bool usable);
    std::vector<std::shared_ptr<kit::ComboBox>> comboBoxes() const;
    std::vector<std::shared_ptr<kit::TextField>> fields() const;
    // Each box's list: under it, as wide, 30 a row and at most six rows.
    void placeLists();
    static void setEditable(kit::TextField& field, bool editable);

    // "提交发布": one loan at a time. Nothing on the form reads a loan back,
    // so after a lost reply none goes until the form is opened again.
    RequestGate submitGate_;
};

}  // namespace mw
