#pragma once

#include <memory>
#include <string>
#include <vector>

#include "kit/ui/table_view.h"
#include "net/http_client_delegate.h"
#include "net/net_work_client.h"
#include "net/request_gate.h"
#include "screen/plain_view_controller.h"

namespace mw {

// "选择银行": the banks a card may be of (operation 167), each with its
// bank's icon. Choosing one reports its position by the broadcast
// "selectBank" and returns to the form. The list is asked again every time
// the screen comes into view.
class bankNameViewController : public PlainViewController,
                               public HTTPClientDelegate,
                               public kit::TableViewDataSource,
                               public kit::TableViewDelegate {
  public:
    static constexpr const char* kBanksOperation = "167";
    static constexpr const char* kSelectBankNotification = "selectBank";
    static constexpr double kRowHeight = 80;
    static constexpr const char* kCellIdentifier = "bankNameCell";

    ~bankNameViewController() override;

    // The icon of a bank: the first key of a fixed list found anywhere in
    // the name, else the default icon.
    static std::string iconNameForBank(const std::string& bankName);

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void initView();
    void initNavigationBar();
    void initData();
    // Pops, animated.
    void backClick();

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
    int numberOfRowsInSection(kit::TableView& tableView, int section) override;
    std::shared_ptr<kit::TableViewCell> cellForRowAtIndexPath(kit::TableView& tableView,
                                                              const kit::IndexPath& indexPath) override;
    double heightForRowAtIndexPath(kit::TableView& tableView, const kit::IndexPath& indexPath) override;
    double heightForHeaderInSection(kit::TableView& tableView, int section) override;
    double heightForFooterInSection(kit::TableView& tableView, int section) override;
    void didSelectRowAtIndexPath(kit::TableView& tableView, const kit::IndexPath& indexPath) override;

    std::vector<std::string> bankNameArr;
    std::shared_ptr<kit::TableView> bankTableView;
    // Made on the first request.
    std::shared_ptr<NetWorkClient> requestClient;

  private:
    void requestBanks();

    // One ask at a time: coming into view while one is out waits for its answer.
    RequestGate banksGate_{RequestGate::Kind::Load};
};

}  // namespace mw
