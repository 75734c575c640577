#pragma once

#include <memory>
#include <string>

#include "borrow/material_photo_upload.h"
#include "borrow/review_integral_detail.h"
#include "kit/foundation/notification_center.h"
#include "kit/ui/alert_view.h"
#include "kit/ui/button.h"
#include "kit/ui/label.h"
#include "kit/ui/scroll_view.h"
#include "kit/ui/table_view.h"
#include "kit/ui/text_field.h"
#include "net/http_client_delegate.h"
#include "net/net_work_client.h"
#include "screen/plain_view_controller.h"

namespace kit {
class Control;
}

namespace mw {

// "详情": one over-limit credit application (operation 143): the amount as
// the server wrote it, the date, the reason, and its audit items with their
// states on green badges. Loads once, as it is created. It also takes the
// subject picker's choice ("selected") as its list, and carries the photo
// steps of the application form, which none of its rows offers.
class ApplyRecordDetailsViewController : public PlainViewController,
                                         public HTTPClientDelegate,
                                         public kit::TableViewDataSource,
                                         public kit::TableViewDelegate,
                                         public kit::AlertViewDelegate,
                                         public kit::TextFieldDelegate {
  public:
    static constexpr const char* kOperation = "143";
    static constexpr int kRequestDetails = 1;
    static constexpr double kJpegQuality = 0.6;
    // Row 70, header and footer 2 each.
    static constexpr double kItemHeight = 74;
    // The list starts under the three captions.
    static constexpr double kListTop = 105;
    // Free space under the list.
    static constexpr double kBottomMargin = 64;
    static constexpr const char* kMissingIdMessage = "数据错误!";

    ~ApplyRecordDetailsViewController() override;

    void viewDidLoad() override;
    void viewWillDisappear(bool animated) override;
    void initData();
    void initView();
    void initNavigationBar();

    void requestData();
    // "selected": the picker's ticked records become the list.
    void updateList(const kit::Notification& notification);
    // Back: to the root of the stack at once, past the records and the form.
    void backClick();
    // A row's upload button (the rows show none): the photo sheet.
    void uploadBtnClick(kit::Control& sender);
    // The application form's subject picker; no control here opens it.
    void applysubjectsBtnClick();

    // kit::AlertViewDelegate: the screen shows no alert of its own; one that
    // reports here leaves for the root at once on its first button.
    void alertViewClickedButtonAtIndex(kit::AlertView& alert, int buttonIndex) override;
    // kit::TextFieldDelegate: the screen has no field of its own; return in
    // one that reports here ends its typing.
    bool textFieldShouldReturn(kit::TextField& textField) override;

    // HTTPClientDelegate.
    void startRequest() override {}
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

    // The application's id, set by the opener before the screen loads; empty
    // names no application.
    std::string idStr;
    // Sent as "jsonAuditItems"; nothing sets it: the request only reads.
    std::string jsonStr;
    ReviewIntegralDetail::List listArray;

    std::shared_ptr<kit::Label> moneyLabel;
    std::shared_ptr<kit::Label> timeLabel;
    std::shared_ptr<kit::Label> reasonLabel;
    std::shared_ptr<kit::TableView> ListView;
    std::shared_ptr<kit::ScrollView> ScrollView;
    // The upload button pressed last.
    std::shared_ptr<kit::Button> upBtn;
    std::shared_ptr<MaterialPhotoUpload> photoUpload;
    std::shared_ptr<NetWorkClient> requestClient;

  private:
    std::shared_ptr<NetWorkClient> client();
    // The list sized to its items, the page to the list, and redrawn.
    void layoutList();
};

}  // namespace mw
