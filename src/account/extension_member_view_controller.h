#pragma once

#include <memory>
#include <vector>

#include "account/member.h"
#include "kit/ui/button.h"
#include "kit/ui/table_view.h"
#include "kit/widgets/folding_table_view.h"
#include "net/http_client_delegate.h"
#include "net/net_work_client.h"
#include "screen/plain_view_controller.h"

namespace mw {

// "成功推广的会员": the members the signed-in user referred, one per section
// (operation 163), asked again each time the page comes into view. A row
// folds the member's detail open under it; the list stays still while a fold
// is open. Pushed by the referral income screen with nothing set.
class ExtensionMemberViewController : public PlainViewController,
                                      public HTTPClientDelegate,
                                      public kit::TableViewDataSource,
                                      public kit::TableViewDelegate {
  public:
    static constexpr const char* kOperation = "163";
    static constexpr int kRequestMembers = 163;
    static constexpr const char* kCellIdentifier = "settingCell";
    static constexpr double kRowHeight = 70;
    static constexpr double kSectionGap = 2;
    // A row's expand button is tagged with its section plus this.
    static constexpr int kExpandTagBase = 11111;

    ~ExtensionMemberViewController() override;

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;

    void initData();
    void initView();
    void initNavigationBar();
    void initContentView();
    void backClick();

    // HTTPClientDelegate.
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

    // The members in reply order, one section each.
    std::vector<Member> collectionArrays;
    std::shared_ptr<kit::FoldingTableView> listView;
    std::shared_ptr<NetWorkClient> requestClient;

  private:
    std::shared_ptr<NetWorkClient> client();
    void requestMembers();
    // The row's expand button, made the first time the row is built.
    std::shared_ptr<kit::Button> expandButton(kit::TableViewCell& cell);
};

}  // namespace mw
