#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "funds/bank_card.h"
#include "kit/foundation/notification_center.h"
#include "kit/ui/table_view.h"
#include "net/http_client_delegate.h"
#include "net/net_work_client.h"
#include "net/request_gate.h"
#include "screen/base_vc.h"
#include "screen/paged_rows.h"

namespace mw {

// "银行卡": the card bound to the account, drawn as a card picture, reloaded
// (operation 98) each time the screen comes into view and on a pull-down. A
// swipe deletes the card (operation 133); the bar's add button opens the
// bind-a-card form. The server sends at most one card.
//
// The list request is tagged with its page; a delete request carries the id
// of its card as its tag, and its reply removes that card wherever it is
// listed by then (a reload may have landed in between).
class BankCardManageViewController : public BaseVC,
                                     public HTTPClientDelegate,
                                     public kit::TableViewDataSource,
                                     public kit::TableViewDelegate {
  public:
    static constexpr const char* kListOperation = "98";
    static constexpr const char* kDeleteOperation = "133";
    static constexpr const char* kCellIdentifier = "BankCardManageCell";
    static constexpr const char* kAddImage = "add_bank_card";
    // Posted by nobody yet; the list reloads on it.
    static constexpr const char* kAddedNotification = "AddBankCardSuccess";
    static constexpr double kRowHeight = 120;

    ~BankCardManageViewController() override;

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void initData();
    void initView();

    // Operation 98, tagged with `page`, under the loading HUD; answers the
    // task sent.
    std::shared_ptr<kit::DataTask> requestData(const PageCursor::Page& page);
    void headerRereshing();
    void footerRereshing();
    void updateTable(const kit::Notification& notification);

    // The bar's add button: the bind-a-card form for a new card.
    void addClick();
    // A card's edit button (tag: its section); no cell shows one.
    void editBtnClick(kit::Control& sender);
    // Back by backTypeNum.
    void backClick();
    void backToSuperView() override;

    // HTTPClientDelegate.
    void httpResponseSuccess(NetWorkClient& client, const std::shared_ptr<kit::DataTask>& task,
                             const kit::Json& reply) override;
    void httpResponseFailure(NetWorkClient& client, const std::shared_ptr<kit::DataTask>& task,
                             const kit::Error& error) override;
    // Its failure report says a lost change's words itself.
    bool changeEnded(NetWorkClient& client, const std::shared_ptr<kit::DataTask>& task,
                     const ChangeOutcome& outcome) override;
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

    // 0: opened from the side menu, so back opens the menu over the tabs (the
    // account centre presents it with 0 too: there back dismisses it);
    // anything else: back pops.
    std::int64_t backTypeNum = 0;

    // A pull-down gives up the card loads out, never a delete.
    PagedRows<BankCard> list{[this](const PageCursor::Page& page) { return requestData(page); },
                             [this](const kit::Value& reply) { return readPage(reply); }};
    // One section per card.
    std::vector<BankCard>& dataArrays = list.rows();
    // "totalNum" of the last list reply; 1 after a pull-down. Shown nowhere.
    std::int64_t total = 0;
    // 1 after a pull-down; sent nowhere.
    std::int64_t currPage = 0;
    std::shared_ptr<kit::TableView> tableView;
    std::shared_ptr<NetWorkClient> requestClient;

  private:
    // One delete per confirmation: shut while a delete is out, and after a
    // lost reply until the list has been read back.
    RequestGate deleteGate_;

    NetWorkClient& client();
    // The card of a list reply, and the total the server counts.
    std::optional<std::vector<BankCard>> readPage(const kit::Value& reply);
};

}  // namespace mw
