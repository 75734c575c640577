#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "kit/foundation/json.h"
#include "kit/ui/bar_button_item.h"
#include "kit/ui/button.h"
#include "kit/ui/label.h"
#include "kit/ui/table_view.h"
#include "net/http_client_delegate.h"
#include "net/net_work_client.h"
#include "net/request_gate.h"
#include "screen/base_vc.h"
#include "screen/button_layer.h"
#include "screen/end_time_countdown.h"
#include "screen/investment.h"
#include "screen/screen_factory.h"
#include "user/user_info.h"

namespace mw {

// The detail of one bid, titled "标的详情": a header with the open amount, the
// term, the rate, the progress, the bid amount and, while the bid is open, the
// countdown to its end; rows to the borrower's facts, the project and the
// tender records; and "立即投资", which opens the tender screen for a
// logged-in user. The bid is loaded (operation 11) when the screen loads, and
// again on a pull down while no bid shows; no login is needed to read it. A
// load that fails before the bid has shown says on the empty page what went
// wrong and that a pull asks again, and a load given up because the screen
// went away is asked again when it comes back. Once the bid shows, the page
// takes no pull, and keeps still on the taller screens.
//
// The screen also carries the bid's further actions, which none of its own
// controls sends (the second bid detail wires some): following the borrower,
// keeping the bid as a favourite, sharing it, writing to the borrower,
// reporting the bid, the borrower, bill and audit pages, full-view picture
// overlays, the photo browser of the pledge strips and its own bar set-up.
class BorrowingDetailsViewController : public BaseVC,
                                       public HTTPClientDelegate,
                                       public kit::TableViewDataSource,
                                       public kit::TableViewDelegate {
  public:
    // The load of the bid, carried as its task's tag.
    static constexpr int kLoadBid = 1;
    // The follow and favourite requests, carried as their tasks' tags.
    static constexpr int kAddFavourite = 2;
    static constexpr int kFollow = 3;
    static constexpr int kUnfollow = 4;
    static constexpr int kRemoveFavourite = 5;
    // Picture buttons and the pictures of a pledge strip are tagged from here.
    static constexpr int kPictureTag = 100;
    // The countdown runs this much past the end the server gives.
    static constexpr double kCountdownGrace = 30;
    static constexpr double kLinkRowHeight = 44;

    ~BorrowingDetailsViewController() override;

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;

    // Inputs, set by the opener before the push.
    // The bid to load; without one nothing is asked for.
    std::string borrowID;
    // The opener's summary of the bid: without one, or below 100 %, the invest
    // button is built (hidden until the bid has loaded). Replaced by the summary
    // of the loaded bid.
    std::shared_ptr<Investment> borrowModel;
    // The opener's list kind; changes nothing here.
    std::int64_t stateNum = 0;
    // Kept, never shown.
    std::string titleString;
    std::string timeString;
    double progressnum = 0;
    double rate = 0;

    // From the loaded bid, handed on to the pages the rows and the button open.
    // Empty until the load answers.
    std::vector<std::string> tableArr;
    // The bid's id as the server gives it, and its number.
    std::string borrowId;
    std::string noId;
    // The borrower's signed id.
    std::string borrowerId;
    // Subscription progress, percent.
    double paceNum = 0;
    std::string borrowDetails;
    std::vector<std::string> imgpathArr;
    std::vector<std::string> investigateImgArr;
    // Name, sex, age, province and city of registration, education, marital
    // status; a fact the reply lacks is empty text.
    std::vector<std::string> borrowerInfoArr;
    // The server's present time, when the reply gives one.
    std::optional<std::string> currentTime;
    // Follow and favourite state of the borrower and the bid.
    int attentionNum = 0;
    std::string attentionId;
    int collectNum = 0;
    std::string collectId;
    std::string bidIdSign;
    std::string borrowername;
    std::string borrowImgUrl;

    std::shared_ptr<kit::TableView> borrowTableV;
    // On the empty table: why the bid did not load, and that a pull asks
    // again. Hidden while a load is out and once the bid shows.
    std::shared_ptr<kit::Label> loadFailureLabel;
    // Null when the opener's bid was already full.
    std::shared_ptr<ButtonLayer> investBtn;
    // The countdown label of the header built last (none for a full bid).
    std::shared_ptr<kit::Label> dateLabel2;
    // The countdown to the bid's end, once the load gave one.
    std::shared_ptr<EndTimeCountdown> countdown;
    std::shared_ptr<NetWorkClient> requestClient;

    // Built by no code of this screen; their openers' controls.
    // The follow button: the one the last follow action came from.
    std::shared_ptr<kit::Button> attBtn;
    std::shared_ptr<kit::Button> collectBtn;
    // The bid title a share carries (none here: the share text is empty).
    std::shared_ptr<kit::Label> titleLabel;
    // The full-view picture overlays, made on first use and kept.
    std::shared_ptr<kit::View> scrollPanel;
    std::shared_ptr<kit::View> investigationPanel;
    // The picture scrollers of the pledge and the investigation strip, whose
    // pictures (tagged kPictureTag + position) the photo browser opens from.
    // The strips own them; none exists on this screen.
    std::weak_ptr<kit::View> attachScroller;
    std::weak_ptr<kit::View> investigationScroller;
    // The share item initNavigationBar makes and does not place.
    std::shared_ptr<kit::BarButtonItem> shareItem;

    void initData();
    void initView();
    void requestData();
    // The pull down, taken while no bid shows: gives up the load still out
    // and asks again.
    void headerRereshing();
    void hiddenRefreshView();
    void tenderBtnClick();
    // Starts the countdown to `endTime` ("yyyy-MM-dd HH:mm:ss", GMT+0800).
    void timeDown(const std::string& endTime);

    // ---- Further actions. Those that need a user show the re-login prompt
    // without one and do nothing else.
    // Follows the borrower, or unfollows when followed; `sender` becomes attBtn.
    void attentionBtnClick(kit::Control& sender);
    // Adds the bid to the favourites, or removes it when it is one.
    void collectBtnClick(kit::Control& sender);
    void shareClick();
    // Writes to the borrower.
    void MailBtnClick();
    void ReportBtnClick();
    // Does nothing.
    void CalculateBtnClick();
    // The borrower's information, without the facts list.
    void headBtnClick(kit::Control& sender);
    // The audit materials, the lender's bills, the borrower's bills.
    void postInfoClick();
    void finaBillClick();
    void seeBillClick();
    // The picture at the sender's tag − kPictureTag over the whole view; a
    // tag outside the picture list shows nothing.
    void LookBtnClick(kit::Control& sender);
    void lookattachmentImage(kit::Control& sender);
    void lookInvestigationImage(kit::Control& sender);
    // Close the overlays.
    void tapClick();
    void tapClickInvestigation();
    // The photo browser over the pledge (investigation) pictures, at `index`.
    void showAttach(int index);
    void showInvestigate(int index);
    static std::string filterHTML(const std::string& html);
    // The screen's own bar (not run: the base screen's back button serves).
    void initNavigationBar();
    void backClick();

    // HTTPClientDelegate.
    void startRequest() override;
    void httpResponseSuccess(NetWorkClient& client, const std::shared_ptr<kit::DataTask>& task,
                             const kit::Json& reply) override;
    void httpResponseFailure(NetWorkClient& client, const std::shared_ptr<kit::DataTask>& task,
                             const kit::Error& error) override;
    void networkError() override;

    // Table.
    int numberOfRowsInSection(kit::TableView& tableView, int section) override;
    std::shared_ptr<kit::TableViewCell> cellForRowAtIndexPath(kit::TableView& tableView,
                                                              const kit::IndexPath& indexPath) override;
    double heightForRowAtIndexPath(kit::TableView& tableView, const kit::IndexPath& indexPath) override;
    void didSelectRowAtIndexPath(kit::TableView& tableView, const kit::IndexPath& indexPath) override;

  private:
    // Pushes the screen `make` asks of the installed screen factory; made only
    // when there is a stack to push it on.
    using FactoryScreen = std::function<std::shared_ptr<kit::ViewController>(const ScreenFactory&)>;
    void pushFromFactory(const FactoryScreen& make);
    // The request client, made on first use with this screen as its delegate.
    NetWorkClient& client();
    // The signed-in user; without one, the login prompt shows and null comes back.
    std::shared_ptr<UserInfo> userOrLoginPrompt();
    void showBid(const kit::Value& reply);
    static std::shared_ptr<Investment> bidSummary(const kit::Value& reply);
    void openBorrowerInformation();
    void openProjectDetail();
    void openTenderRecords();
    bool bidIsFull() const;
    // The bid shown: no pull from then on, and no scrolling where it fits.
    void keepPageStill();
    std::shared_ptr<kit::DataTask> sendAction(const std::string& operation, kit::Parameters parameters,
                                              int tag);
    void showActionReply(const kit::Value& reply, int tag);
    // Operation 11 for the bid, the follow and the keep left as they stand
    // until it answers.
    void loadBid();
    // After a load that brought no bid: the words on the empty page while
    // nothing has shown, else a banner over the bid shown.
    void showLoadFailure(const std::string& reason, bool bannerOverBid);
    void showLoadFailureLabel();
    void showOverlay(std::shared_ptr<kit::View>& panel, const std::vector<std::string>& names, int index,
                     const kit::Rect& frame, void (BorrowingDetailsViewController::*close)());
    void openBrowser(const std::vector<std::string>& names, const std::weak_ptr<kit::View>& scroller,
                     int index);

    // Following (or unfollowing) the borrower and keeping (or dropping) the
    // bid: each toggles on its reply, so one request of each at a time; after
    // one whose answer was lost, none of its kind until the bid has been read
    // again.
    RequestGate followGate_;
    RequestGate keepGate_;
    // The bid's loads: a pull gives up the one out, and only the reply of the
    // one sent last is read.
    RequestGate loadGate_{RequestGate::Kind::Load};
    // Why the last load brought no bid; none while one is out or once the bid
    // has shown.
    std::optional<std::string> loadFailure_;
    // The load was given up as the screen went away before the bid came.
    bool loadCancelled_ = false;
};

}  // namespace mw
