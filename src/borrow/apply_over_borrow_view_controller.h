#pragma once

#include <map>
#include <memory>
#include <string>

#include "borrow/review_integral_detail.h"
#include "borrow/subject_photo_upload.h"
#include "kit/foundation/notification_center.h"
#include "kit/ui/alert_view.h"
#include "kit/ui/button.h"
#include "kit/ui/label.h"
#include "kit/ui/scroll_view.h"
#include "kit/ui/table_view.h"
#include "kit/ui/text_field.h"
#include "kit/ui/text_view.h"
#include "net/http_client_delegate.h"
#include "net/net_work_client.h"
#include "net/request_gate.h"
#include "screen/plain_view_controller.h"

namespace mw {

// "申请超额借款": the borrower asks for a credit line above the granted one,
// with an amount, a reason and the audit subjects chosen in the subject
// picker ("selected" hands over the picker's own records). Each listed
// subject's photo is uploaded from its row, each subject's on its own, side
// by side with the others'; "确 定" sends the application (operation 120) with
// every listed subject and the stored name of its photo.
// The form checks neither amount nor reason: the server does.
class ApplyOverBorrowViewController : public PlainViewController,
                                      public HTTPClientDelegate,
                                      public kit::TableViewDataSource,
                                      public kit::TableViewDelegate,
                                      public kit::TextFieldDelegate,
                                      public kit::TextViewDelegate,
                                      public SubjectPhotoUploadDelegate,
                                      public kit::AlertViewDelegate {
  public:
    static constexpr int kRequestApply = 120;
    // A row and its upload button carry this plus their section.
    static constexpr int kRowTagBase = 100;
    static constexpr std::size_t kAmountLimit = 8;
    static constexpr double kJpegQuality = 1.0;
    static constexpr double kRowHeight = 70;
    static constexpr double kSectionGap = 2;
    // A subject's section: its row, header and footer.
    static constexpr double kSubjectHeight = kRowHeight + 2 * kSectionGap;
    // The list's place before any subject is chosen.
    static constexpr double kEmptyListHeight = 150;
    // Everything but the list: the content is this plus the list.
    static constexpr double kContentWithoutList = 299;
    static constexpr double kPopDelay = 0.6;
    // A row's state: nothing handed in, or its photo on the server.
    static constexpr const char* kUnsubmitted = "未提交";
    static constexpr const char* kUploaded = "已上传";

    ~ApplyOverBorrowViewController() override;

    void viewDidLoad() override;
    void viewWillDisappear(bool animated) override;
    void initData();
    void initView();
    void initNavigationBar();
    void backClick();
    // "申请记录".
    void RightItemClick();
    // "从审核科目中选择...".
    void applysubjectsBtnClick();
    // "确 定".
    void SubmitApplyBtn();
    void requestData();
    void uploadBtnClick(kit::Button& sender);
    // A tap on the free space ends the typing.
    void controlAction();
    // Every edit of the amount.
    void changeValue(kit::TextField& field);
    // "selected": the ticked subjects replace the list.
    void updateList(const kit::Notification& notification);

    // What "jsonAuditItems" carries: the listed subjects in list order, each
    // with the stored name of its uploaded photo ("" without one).
    std::string jsonAuditItems() const;

    // HTTPClientDelegate.
    void networkError() override;
    // How a change this screen sent ended: accepted (by its answer or found
    // done after a lost reply) or refused, it ends here; the rest the ledger
    // of changes says.
    bool changeEnded(NetWorkClient& client, const std::shared_ptr<kit::DataTask>& task,
                     const ChangeOutcome& outcome) override;

    // kit::TableViewDataSource.
    int numberOfSectionsInTableView(kit::TableView& tableView) override;
    int numberOfRowsInSection(kit::TableView& tableView, int section) override;
    std::shared_ptr<kit::TableViewCell> cellForRowAtIndexPath(kit::TableView& tableView,
                                                              const kit::IndexPath& indexPath) override;
    // kit::TableViewDelegate.
    double heightForRowAtIndexPath(kit::TableView& tableView, const kit::IndexPath& indexPath) override;
    double heightForHeaderInSection(kit::TableView& tableView, int section) override;
    double heightForFooterInSection(kit::TableView& tableView, int section) override;

    // kit::TextFieldDelegate.
    bool textFieldShouldReturn(kit::TextField& textField) override;
    // kit::TextViewDelegate: return ends the typing and adds no line.
    bool shouldChangeTextInRange(kit::TextView& textView, kit::Range range,
                                 const std::string& replacement) override;

    // kit::AlertViewDelegate: the form shows no alert of its own; one that
    // reports here leaves for the root on its first button.
    void alertViewClickedButtonAtIndex(kit::AlertView& alert, int buttonIndex) override;

    // SubjectPhotoUploadDelegate.
    void subjectPhotoUploaded(const std::string& subject, const std::string& fileName) override;

    // ---- State
    ReviewIntegralDetail::List listArray;
    // Subject id ("no") → the stored name of its photo; kept across lists.
    std::map<std::string, std::string> fileNames;
    std::shared_ptr<NetWorkClient> requestClient;
    // Subject id → its photo's upload, made at the first press of its row;
    // kept across lists, as the names are.
    std::map<std::string, std::shared_ptr<SubjectPhotoUpload>> photoUploads;

    // ---- Views
    std::shared_ptr<kit::ScrollView> ScrollView;
    std::shared_ptr<kit::TextField> limitField;
    std::shared_ptr<kit::TextView> ReasontextView;
    std::shared_ptr<kit::Button> subjectsBtn;
    std::shared_ptr<kit::TableView> ListView;
    std::shared_ptr<kit::Label> textlabel4;
    std::shared_ptr<kit::Button> submitBtn;
    // The upload button pressed last.
    std::shared_ptr<kit::Button> upBtn;

  private:
    void applicationAccepted(const std::string& words);
    std::shared_ptr<NetWorkClient> client();
    void layOutList();
    std::shared_ptr<SubjectPhotoUpload> photoUploadFor(const std::string& subject);
    // "确 定": one application at a time, none once it has been accepted. The
    // form reads no application back: after a lost reply none goes until it
    // is opened again.
    RequestGate applyGate_;
};

}  // namespace mw
