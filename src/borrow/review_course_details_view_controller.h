#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "borrow/literature_audit.h"
#include "borrow/material_photo_upload.h"
#include "borrow/review_course_details.h"
#include "kit/foundation/json.h"
#include "kit/ui/button.h"
#include "kit/ui/label.h"
#include "kit/ui/scroll_view.h"
#include "kit/ui/view.h"
#include "net/http_client_delegate.h"
#include "net/net_work_client.h"
#include "net/request_gate.h"
#include "screen/plain_view_controller.h"

namespace mw {

// "审核科目详情": one of the borrower's audit materials as the server reports
// it (operation 95, by the material's mark): its name, validity and period,
// credit points, dates, audit cycle, the loan types it serves as a row of
// icons and the review opinion.
//
// A material not under audit (1) nor valid (2) offers "上  传": the photo is
// picked and uploaded through MaterialPhotoUpload, and the name the server
// stores it under goes straight out with the submit (operation 157) for the
// material's sign; an accepted submit shows its message and leaves the
// screen, so the list shows the new state on its return.
//
// Pushed by the material list with `literatureAudit` set.
class ReviewCourseDetailsViewController : public PlainViewController,
                                          public HTTPClientDelegate,
                                          public MaterialPhotoUploadDelegate {
  public:
    // The kinds of request (their operations), carried as the task's tag.
    static constexpr int kRequestDetail = 95;
    static constexpr int kRequestSubmit = 157;

    static constexpr double kJpegQuality = 1.0;
    static constexpr double kLineHeight = 35;
    static constexpr double kIconSize = 30;
    static constexpr double kIconStep = 40;
    static constexpr std::size_t kIconsOnFirstLine = 7;
    static constexpr double kBottomBarHeight = 44;
    static constexpr double kPopDelay = 0.6;

    ~ReviewCourseDetailsViewController() override;

    // ---- Set by the opener
    std::optional<LiteratureAudit> literatureAudit;

    void viewDidLoad() override;
    void viewWillDisappear(bool animated) override;
    void initData();
    void initView();
    void initNavigationBar();
    void backClick();

    // The detail, once the view is built; nothing without a user or a mark.
    void requestData();
    // Fills the values from the first record.
    void setView();
    // Submits the uploaded photo (imgStr) for the material (signStr).
    void postData();
    // "上  传".
    void tenderBtnClick();

    // HTTPClientDelegate.
    void httpResponseSuccess(NetWorkClient& client, const std::shared_ptr<kit::DataTask>& task,
                             const kit::Json& reply) override;
    void httpResponseFailure(NetWorkClient& client, const std::shared_ptr<kit::DataTask>& task,
                             const kit::Error& error) override;
    void networkError() override;
    // MaterialPhotoUploadDelegate.
    void photoUploaded(const std::string& fileName) override;

    // The validity word of a subject's status ("" for none).
    static std::string validityText(std::int64_t status);
    // Whether a material of this list status may be uploaded.
    static bool offersUpload(std::int64_t status);

    // ---- State
    std::vector<std::string> titleArr;
    std::vector<ReviewCourseDetails> reviewArr;
    // The shown subject's sign: the submit's "sign".
    std::string signStr;
    // The stored photo's name: the submit's "items".
    std::string imgStr;
    std::shared_ptr<NetWorkClient> requestClient;
    std::shared_ptr<MaterialPhotoUpload> photoUpload;

    // ---- Views
    std::shared_ptr<kit::ScrollView> ScrollView;
    std::shared_ptr<kit::Label> nameLabel;
    std::shared_ptr<kit::Label> stateLabel;
    std::shared_ptr<kit::Label> periodLabel;
    std::shared_ptr<kit::Label> creditScoreLabel;
    std::shared_ptr<kit::Label> expireTimeLabel;
    std::shared_ptr<kit::Label> timeLabel;
    std::shared_ptr<kit::Label> auditTimeLabel;
    std::shared_ptr<kit::Label> creditCycleLabel;
    std::shared_ptr<kit::Label> borrowTypeNameLabel;
    std::shared_ptr<kit::View> borrowTypeView;
    std::shared_ptr<kit::Label> suggestMark;
    std::shared_ptr<kit::Label> suggestLabel;
    // Only for a material that may be uploaded.
    std::shared_ptr<kit::View> bottomView;
    std::shared_ptr<kit::Button> uploadButton;

  private:
    std::shared_ptr<NetWorkClient> client();
    void detailArrived(const kit::Value& reply);
    void submitAnswered(const kit::Value& reply);
    void layOutBorrowTypes(const std::vector<std::string>& paths);
    void addBottomBar();

    // The submit of an uploaded photo: one at a time, none after a lost reply
    // until the detail has been read back, none once accepted.
    RequestGate submitGate_;
};

}  // namespace mw
