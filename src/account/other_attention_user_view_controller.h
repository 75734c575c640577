#pragma once

#include <memory>
#include <vector>

#include "account/other_attention_user.h"
#include "kit/ui/button.h"
#include "kit/ui/table_view.h"
#include "kit/ui/view_controller.h"
#include "net/http_client_delegate.h"
#include "net/net_work_client.h"

namespace mw {

// "关注用户" as a member's page lists it: the users the signed-in user
// follows (operation 67, one page), one per section, read only. A row opens
// the member page; the mail button only announces the letter.
//
// Pushed by the member page: back pops it. A refused reply keeps the rows
// already shown.
class OtherAttentionUserViewController : public kit::ViewController,
                                         public HTTPClientDelegate,
                                         public kit::TableViewDataSource,
                                         public kit::TableViewDelegate {
  public:
    static constexpr const char* kTitle = "关注用户";
    static constexpr const char* kListOperation = "67";
    static constexpr int kRequestList = 67;
    static constexpr const char* kCellIdentifier = "cellid";
    static constexpr double kRowHeight = 65;
    static constexpr double kSectionGap = 2;

    ~OtherAttentionUserViewController() override;

    void viewDidLoad() override;
    void viewWillDisappear(bool animated) override;
    void initData();
    void initView();
    void initNavigationBar();
    void backClick();

    void headerRereshing();
    // Operation 67 for the current user.
    void requestData();
    void mailBtnClick(kit::Button& sender);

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

    // The followed users in reply order, one section each.
    std::vector<OtherAttentionUser> dataArrays;
    std::shared_ptr<kit::TableView> tableView;
    std::shared_ptr<NetWorkClient> requestClient;

  private:
    NetWorkClient& client();
    void hiddenRefreshView();
    const OtherAttentionUser* recordAt(int section) const;
};

}  // namespace mw
