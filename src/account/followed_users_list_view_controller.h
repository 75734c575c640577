#pragma once

#include <memory>
#include <vector>

#include "kit/ui/button.h"
#include "kit/ui/table_view.h"
#include "net/http_client_delegate.h"
#include "net/net_work_client.h"
#include "screen/paged_rows.h"
#include "screen/plain_view_controller.h"

namespace mw {

// "关注用户": the users the signed-in user follows (operation 67, one page),
// one per section, each row a photo, a name and a mail button. `Record` is
// how one list row is kept; the screens built on this differ in how they are
// left, what the mail button and a row do, and in replies other than the
// list's (readOtherReply).
//
// A refused reply keeps the rows already shown.
template <class Record>
class FollowedUsersListViewController : public PlainViewController,
                                        public HTTPClientDelegate,
                                        public kit::TableViewDataSource,
                                        public kit::TableViewDelegate {
  public:
    static constexpr const char* kTitle = "关注用户";
    static constexpr const char* kListOperation = "67";
    static constexpr const char* kCellIdentifier = "cellid";
    static constexpr double kRowHeight = 65;
    static constexpr double kSectionGap = 2;

    ~FollowedUsersListViewController() override;

    void viewDidLoad() override;
    void viewWillDisappear(bool animated) override;
    void initData();
    void initView();
    void initNavigationBar();
    virtual void backClick() = 0;

    void headerRereshing();
    // Operation 67 for the current user, tagged with `page`; answers the task
    // sent.
    std::shared_ptr<kit::DataTask> requestData(const PageCursor::Page& page);
    // Announces the letter to the row's user.
    virtual void mailBtnClick(kit::Button& sender);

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

    // A pull-down gives up the list's loads out, never a change.
    PagedRows<Record> list{
        [this](const PageCursor::Page& page) { return requestData(page); },
        [](const kit::Value& reply) { return rowsOf<Record>(reply["list"], &Record::fromListRow); }};
    // The followed users in reply order, one section each.
    std::vector<Record>& dataArrays = list.rows();
    std::shared_ptr<kit::TableView> tableView;
    std::shared_ptr<NetWorkClient> requestClient;

  protected:
    NetWorkClient& client();
    const Record* recordAt(int section) const;
    // A successful reply to a request other than the list's.
    virtual void readOtherReply(const kit::DataTask& task, const kit::Value& answer);
    // The list arrived and is shown.
    virtual void listRead(const std::shared_ptr<kit::DataTask>& /*task*/) {}
    // A request ended without the server's answer.
    virtual void requestFailed(const std::shared_ptr<kit::DataTask>& /*task*/) {}
};

}  // namespace mw
