#pragma once

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "kit/ui/switch.h"
#include "kit/ui/table_view.h"
#include "net/http_client_delegate.h"
#include "net/net_work_client.h"
#include "net/request_gate.h"
#include "screen/plain_view_controller.h"

namespace mw {

// "设置": which pushes the server sends (a bid the user invested in is fully
// subscribed, bill reminders, events). Reads the three choices on load and
// writes all three back whenever a switch changes.
class SettingViewController : public PlainViewController,
                              public kit::TableViewDataSource,
                              public kit::TableViewDelegate,
                              public HTTPClientDelegate {
  public:
    // The kinds of request (their operations), carried by each task's tag.
    static constexpr int kRequestRead = 156;
    static constexpr int kRequestWrite = 155;
    // The switch (and cell) of section n is tagged kSwitchTag + n.
    static constexpr int kSwitchTag = 101;

    ~SettingViewController() override;

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

    void initDate();
    void initView();
    void initNavigationBar();
    void initContent();
    // Reads the choices.
    void requestData();
    // A switch changed: writes all three choices. While a write is out (or
    // one whose reply was lost, until the choices were read again) the switch
    // stays where the finger put it, and the latest choices go out in one
    // write once that write has ended.
    void switchAction(kit::Control& sender);
    // Sets the switches from the choices read.
    void changeOnOff();
    void backClick();

    std::vector<std::string> titleArrays;
    // The choices sent for "investPush", "billPush", "activityPush": "1" on,
    // "0" off, or what the server last said.
    std::string selectStr1 = "1";
    std::string selectStr2 = "1";
    std::string selectStr3 = "1";
    // The choices the server last said (1 on, 0 off, anything else leaves
    // the switch as it is).
    long long investNum = 0;
    long long billNum = 0;
    long long activityNum = 0;
    // The switches take no change until the choices were read: a change
    // would send "1" for the ones the user never saw.
    bool hasRead = false;
    std::shared_ptr<kit::TableView> settingTableView;
    // One per section, made with its cell.
    std::array<std::shared_ptr<kit::Switch>, 3> switches;
    std::shared_ptr<NetWorkClient> requestClient;

    // kit::TableViewDataSource / kit::TableViewDelegate.
    int numberOfSectionsInTableView(kit::TableView& tableView) override;
    int numberOfRowsInSection(kit::TableView& tableView, int section) override;
    std::shared_ptr<kit::TableViewCell> cellForRowAtIndexPath(kit::TableView& tableView,
                                                              const kit::IndexPath& indexPath) override;
    double heightForRowAtIndexPath(kit::TableView& tableView, const kit::IndexPath& indexPath) override;
    double heightForHeaderInSection(kit::TableView& tableView, int section) override;
    double heightForFooterInSection(kit::TableView& tableView, int section) override;
    void didSelectRowAtIndexPath(kit::TableView& tableView, const kit::IndexPath& indexPath) override;

    // HTTPClientDelegate.
    void httpResponseSuccess(NetWorkClient& client, const std::shared_ptr<kit::DataTask>& task,
                             const kit::Json& reply) override;
    // A write whose reply was lost reads the choices again: the switches then
    // show what the server holds.
    void httpResponseFailure(NetWorkClient& client, const std::shared_ptr<kit::DataTask>& task,
                             const kit::Error& error) override;
    void networkError() override;

  private:
    // The request sent; null when nothing went out.
    std::shared_ptr<kit::DataTask> send(kit::Parameters parameters, int tag);
    // Writes the three choices as they stand.
    void write();
    // The write out has ended: the choices flipped meanwhile go out, unless
    // they came back to what it carried.
    void writeWaitingChoices();
    std::array<std::string, 3> choices() const { return {selectStr1, selectStr2, selectStr3}; }

    // Each write carries all three choices: after a lost one the next is
    // built only from the choices read back.
    RequestGate writeGate_{RequestGate::Kind::Change, RequestGate::AfterLoss::ReadBack};
    // The choices the last write carried.
    std::array<std::string, 3> written_;
    // A switch flipped while a write was out.
    bool flippedMeanwhile_ = false;
};

}  // namespace mw
