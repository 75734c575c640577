#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "kit/foundation/notification_center.h"
#include "kit/ui/table_view.h"
#include "net/http_client_delegate.h"
#include "net/net_work_client.h"
#include "screen/base_vc.h"

namespace mw {

// The security centre ("安全"): three rows that open the safe-phone change,
// the login-password change and the gesture change, and behind them one
// request for the account's security flags, which it copies into the current
// user. It also keeps the user's flags up to date when another security
// screen announces a change ("updatelist").
class AccuontSafeViewController : public BaseVC,
                                  public kit::TableViewDataSource,
                                  public kit::TableViewDelegate,
                                  public HTTPClientDelegate {
  public:
    // The one kind of request the screen sends (its operation), carried by the task's tag.
    static constexpr int kRequestFlags = 138;
    static constexpr double kRowHeight = 44;

    ~AccuontSafeViewController() override;

    void viewDidLoad() override;
    void viewWillDisappear(bool animated) override;
    // Leaves by backTypeNum.
    void backToSuperView() override;
    void backClick();

    void initView();
    void initData();
    // Asks for the security flags; without a user, the log-in-again prompt.
    void requestData();
    // Copies the flags of the last reply into the current user and redraws.
    void setView();
    // "updatelist": "3", "0", "2" or "1" marks the matching flag of the current user.
    void updatelist(const kit::Notification& notification);

    // kit::TableViewDataSource / kit::TableViewDelegate.
    int numberOfRowsInSection(kit::TableView& tableView, int section) override;
    std::shared_ptr<kit::TableViewCell> cellForRowAtIndexPath(kit::TableView& tableView,
                                                              const kit::IndexPath& indexPath) override;
    double heightForRowAtIndexPath(kit::TableView& tableView, const kit::IndexPath& indexPath) override;
    double heightForHeaderInSection(kit::TableView& tableView, int section) override;
    void didSelectRowAtIndexPath(kit::TableView& tableView, const kit::IndexPath& indexPath) override;

    // HTTPClientDelegate.
    void httpResponseSuccess(NetWorkClient& client, const std::shared_ptr<kit::DataTask>& task,
                             const kit::Json& reply) override;
    void httpResponseFailure(NetWorkClient& client, const std::shared_ptr<kit::DataTask>& task,
                             const kit::Error& error) override;
    void networkError() override;

    // 0: opened from the side menu, so back opens the menu over the tabs (the
    // account centre presents it with 0 too: there back dismisses it);
    // 1: back pops; anything else: back dismisses the screen.
    std::int64_t backTypeNum = 0;

    std::shared_ptr<kit::TableView> tableView;
    // Row titles and icon names, in row order.
    std::vector<std::string> dataArr;
    std::vector<std::string> iconArr;
    // The flags of the last successful reply.
    bool isTeleStatus = false;
    bool isPayPasswordStatus = false;
    bool isSecretStatus = false;
    // Made on the first request.
    std::shared_ptr<NetWorkClient> requestClient;
};

}  // namespace mw
