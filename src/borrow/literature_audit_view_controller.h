#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "borrow/literature_audit.h"
#include "kit/ui/button.h"
#include "kit/ui/table_view.h"
#include "kit/ui/view.h"
#include "net/http_client_delegate.h"
#include "net/net_work_client.h"
#include "net/request_gate.h"
#include "screen/paged_rows.h"
#include "screen/plain_view_controller.h"

namespace mw {

class LiteratureAuditTableViewCell;

// "借款资料审核认证": the borrower's audit materials (operation 94), page by
// page, one per section, with the validity word, the server's status word on
// a coloured badge and the expiry. Its bottom bar submits the uploaded
// materials for audit (159) or drops the uploads (160); a row opens the
// material's detail. It always shows the logged-in user's materials and takes
// nothing from its opener.
//
// Presented in a container of its own (back dismisses it) or pushed (back
// pops it). It reloads page 1 each time it comes into view. The pages are
// counted by a PageCursor: a page that failed, was refused or came back
// empty is asked for again by the next pull-up, and a page of the list before
// a reload is dropped when it comes.
class LiteratureAuditViewController : public PlainViewController,
                                      public HTTPClientDelegate,
                                      public kit::TableViewDataSource,
                                      public kit::TableViewDelegate {
  public:
    static constexpr const char* kTitle = "借款资料审核认证";
    static constexpr const char* kListOperation = "94";
    static constexpr const char* kSubmitOperation = "159";
    static constexpr const char* kCancelOperation = "160";
    static constexpr double kRowHeight = 60;
    static constexpr double kSectionGap = 2;
    static constexpr double kBarHeight = 44;
    // The kinds of request, as `typeNum` holds them and the tags of the
    // submit and the cancel (a list request carries its page's tag).
    static constexpr int kRequestList = 1;
    static constexpr int kRequestSubmit = 2;
    static constexpr int kRequestCancel = 3;
    static constexpr const char* kSubmitTag = "submit";
    static constexpr const char* kCancelTag = "cancel";

    ~LiteratureAuditViewController() override;

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    void initData();
    void initView();
    void initNavigationBar();

    // Sends page `page` of the list, tagged with it, and answers the task
    // sent; without a user, the login prompt and nothing sent.
    std::shared_ptr<kit::DataTask> requestData(const PageCursor::Page& page);
    // Page 1, replacing the rows: the pull-down and every reload.
    void headerRereshing();
    // The page after the last one received, added after the rows; nothing
    // while a page is out (its reply ends the pull).
    void footerRereshing();
    // "提交审核": every uploaded material goes to audit.
    void upBtnClick();
    // "取消上传": the uploads not submitted are dropped.
    void cancelBtnClick();
    // Dismisses the container this list is the root of, or pops the list.
    void backClick();
    void ScreenClick() {}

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
    void didSelectRowAtIndexPath(kit::TableView& tableView, const kit::IndexPath& indexPath) override;

    // The validity word a row shows beside the name for a material status,
    // and the value its badge colour is chosen by; both empty outside 0–4.
    static std::string validityWord(std::int64_t status);
    static std::optional<std::int64_t> badgeStatus(std::int64_t status);

    // A later page without rows changes nothing: the next pull-up asks for it again.
    PagedRows<LiteratureAudit> list{
        [this](const PageCursor::Page& page) { return requestData(page); },
        [this](const kit::Value& reply) { return readPage(reply); },
        {PagedList::PullDuringLoad::GivesUpLoad, PagedList::EmptyLaterPage::AskedAgain}};
    // The materials in reply order, page after page.
    std::vector<LiteratureAudit>& dataArrays = list.rows();
    // The pages read into the rows that show.
    const PageCursor& cursor = list.cursor();
    // The kind of the request sent last (0 before any).
    int typeNum = 0;
    // The "sign" of the last row read, sent with the submit.
    std::string signStr;
    std::shared_ptr<NetWorkClient> requestClient;
    std::shared_ptr<kit::TableView> tableView;
    std::shared_ptr<kit::View> bottomView;
    std::shared_ptr<kit::Button> upButton;
    std::shared_ptr<kit::Button> cancelButton;

  private:
    std::shared_ptr<NetWorkClient> client();
    // The materials of a page; the "sign" of its last one is kept for the submit.
    std::optional<std::vector<LiteratureAudit>> readPage(const kit::Value& reply);
    // The current user's id, or nothing after the refresh controls stopped
    // and the re-login prompt showed.
    std::optional<std::string> userIdOrRelogin();
    std::shared_ptr<kit::Button> barButton(const std::string& title, double x,
                                           void (LiteratureAuditViewController::*action)());
    void fillCell(LiteratureAuditTableViewCell& cell, const LiteratureAudit& material) const;

    // "提交审核" and "取消上传", each one request at a time.
    RequestGate submitGate_;
    RequestGate cancelGate_;
};

}  // namespace mw
