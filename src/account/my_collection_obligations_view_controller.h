#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "kit/foundation/json.h"
#include "kit/ui/table_view.h"
#include "kit/ui/view_controller.h"
#include "net/http_client_delegate.h"
#include "net/net_work_client.h"
#include "transfer/creditor_transfer.h"

namespace mw {

// The creditor-right transfers the lender has collected, the favourites'
// second tab (operation 65), one per section. A row opens the transfer's
// detail; a swipe removes it from the favourites (operation 154).
//
// The list request is tagged kRequestList; a removal carries the favourite
// record's id as its tag, and its reply removes that record wherever it is
// listed by then (a pull-down reload may have landed in between).
class MyCollectionObligationsViewController : public kit::ViewController,
                                              public HTTPClientDelegate,
                                              public kit::TableViewDataSource,
                                              public kit::TableViewDelegate {
  public:
    static constexpr const char* kListOperation = "65";
    static constexpr const char* kRemoveOperation = "154";
    static constexpr int kRequestList = 65;
    static constexpr const char* kCellIdentifier = "cate_cell";
    static constexpr const char* kSampleList = "creditor_transfer_list";
    static constexpr double kRowHeight = 135;
    static constexpr double kSectionGap = 2;
    // The container's bar and tab buttons above the list.
    static constexpr double kTopInset = 104;

    ~MyCollectionObligationsViewController() override;

    void viewDidLoad() override;
    void viewWillDisappear(bool animated) override;
    void initData();
    void initView();

    void headerRereshing();
    // Operation 65 for the current user.
    void requestData();
    // Replaces the rows with the sample transfers among the resources. No
    // control sends it.
    void readData();

    // A favourite of the reply's "list", read at `now` (seconds since 1970).
    // A missing or unreadable end reads as over; a missing repayment time as 0.
    static CreditorTransfer transferOf(const kit::Value& record, double now);
    // The time left of `seconds` as the row shows it: {time, units}.
    static std::pair<std::string, std::string> remainingTime(std::int64_t seconds);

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
    bool canEditRowAtIndexPath(kit::TableView& tableView, const kit::IndexPath& indexPath) override;
    void commitEditingStyle(kit::TableView& tableView, kit::TableViewCellEditingStyle style,
                            const kit::IndexPath& indexPath) override;
    double heightForRowAtIndexPath(kit::TableView& tableView, const kit::IndexPath& indexPath) override;
    double heightForHeaderInSection(kit::TableView& tableView, int section) override;
    double heightForFooterInSection(kit::TableView& tableView, int section) override;
    void didSelectRowAtIndexPath(kit::TableView& tableView, const kit::IndexPath& indexPath) override;

    // The rows in reply order, one section each.
    std::vector<CreditorTransfer> dataArrays;
    std::shared_ptr<kit::TableView> tableView;
    std::shared_ptr<NetWorkClient> requestClient;

  private:
    NetWorkClient& client();
    void hiddenRefreshView();
    const CreditorTransfer* recordAt(int section) const;
};

}  // namespace mw
