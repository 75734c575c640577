#pragma once

#include <memory>
#include <string>
#include <vector>

#include "common/cached_page_reader.h"
#include "home/ad_scroll_view.h"
#include "home/advertise_gallery.h"
#include "home/home_bid_table_view.h"
#include "kit/foundation/json.h"
#include "kit/foundation/notification_center.h"
#include "kit/net/parameters.h"
#include "kit/ui/alert_view.h"
#include "kit/ui/button.h"
#include "kit/ui/gesture_recognizer.h"
#include "kit/ui/scroll_view.h"
#include "kit/ui/table_view.h"
#include "kit/widgets/refresh_header.h"
#include "net/http_client_delegate.h"
#include "net/net_work_client.h"
#include "screen/basic_view_controller.h"
#include "screen/investment.h"
#include "screen/paged_list.h"

namespace mw {

// The Home tab root, titled "首页": the banner carousel, the "推荐" strip and
// the recommended bids as cards, in one scrolling page with a pull-down
// refresh. Its one list request (operation 122) needs no login: the page
// shows the reply cached from the last success at once and replaces it with
// the server's. A row opens the bid's detail, a card's invest button its
// tender screen (after a login), a banner its web page.
class HomeViewController : public BasicViewController,
                           public HTTPClientDelegate,
                           public FocusImageFrameDelegate,
                           public kit::TableViewDataSource,
                           public kit::TableViewDelegate,
                           public kit::AlertViewDelegate {
  public:
    // The kinds of request, carried as the task's tag.
    static constexpr int kVersionCheckTag = 127;
    // Fixed sizes of the page, in points.
    static constexpr double kBannerHeight = 160;
    static constexpr double kRecommendHeight = 40;
    static constexpr double kSectionHeader = 0.5;
    static constexpr double kSectionFooter = 3.5;
    // The version check's alert.
    static constexpr int kUpdateAlertTag = 10000;
    // The reply code the version check offers an update from.
    static constexpr int kUpdateCode = 5;

    ~HomeViewController() override;

    void viewDidLoad() override;
    void viewWillDisappear(bool animated) override;

    void initData();
    void initView();
    void initNavigationBar();

    // Loads the home list; the pull-down and "investRefresh" come here too.
    void requestData();
    void headerRereshing();

    void httpResponseSuccess(NetWorkClient& client, const std::shared_ptr<kit::DataTask>& task,
                             const kit::Json& reply) override;
    void httpResponseFailure(NetWorkClient& client, const std::shared_ptr<kit::DataTask>& task,
                             const kit::Error& error) override;
    void networkError() override;

    // Shows a home-list reply, fresh or from the cache; a fresh success
    // replaces the cache.
    void processData(const kit::Json& reply, bool isCache);
    // Reads the cached reply of the current request off the main loop and
    // shows it, when there is one and no fresh reply has shown meanwhile.
    void readCache();
    // Builds the banner ring from the banners (see AdScrollView).
    void readData();

    int numberOfSectionsInTableView(kit::TableView& tableView) override;
    int numberOfRowsInSection(kit::TableView& tableView, int section) override;
    std::shared_ptr<kit::TableViewCell> cellForRowAtIndexPath(kit::TableView& tableView,
                                                              const kit::IndexPath& indexPath) override;
    double heightForRowAtIndexPath(kit::TableView& tableView, const kit::IndexPath& indexPath) override;
    double heightForHeaderInSection(kit::TableView& tableView, int section) override;
    double heightForFooterInSection(kit::TableView& tableView, int section) override;
    void didSelectRowAtIndexPath(kit::TableView& tableView, const kit::IndexPath& indexPath) override;
    // The page scrolled: the cards coming into sight are built.
    void scrollViewDidScroll(kit::ScrollView& scrollView) override;

    // A card's invest button, tagged with its row's section.
    void tenderBtnClick(kit::Button& sender);
    void foucusImageFrame(AdScrollView& imageFrame, const std::shared_ptr<AdvertiseGallery>& item) override;

    void leftClick();
    void panGestureRecognized(kit::PanGestureRecognizer& recognizer);
    void changeLoginImage(const kit::Notification& notification);
    void changeExitImage(const kit::Notification& notification);

    // The version check: once per process, on demand (nothing asks for it yet).
    void upload();
    void alertViewClickedButtonAtIndex(kit::AlertView& alertView, int buttonIndex) override;
    // The download page of the server the client talks to; empty when the
    // server is not a known one.
    static std::string downloadPageFor(const std::string& serverBaseAddress);
    // A new process may check the version again (tests).
    static void resetVersionCheck();

    // The recommended bids, one per table section, in reply order.
    std::vector<std::shared_ptr<Investment>> dataArrays;
    // The banners in reply order, and the ring built from them for the carousel.
    std::vector<std::shared_ptr<AdvertiseGallery>> tempArrays;
    std::vector<std::shared_ptr<AdvertiseGallery>> adArrays;
    std::shared_ptr<NetWorkClient> requestClient;
    // The cache file of the list request, named from its parameters.
    std::string cacheFileName;
    // The stored page the screen shows already (written from the reply it
    // drew): a reload does not read and draw it again.
    std::string shownCacheFileName_;

    std::shared_ptr<kit::ScrollView> scrollContent;
    std::shared_ptr<kit::RefreshHeader> refreshHeader;
    std::shared_ptr<AdScrollView> adScrollView;
    std::shared_ptr<kit::View> recommendV;
    // As tall as all its cards; it builds those the page shows.
    std::shared_ptr<HomeBidTableView> tableView;
    std::shared_ptr<kit::PanGestureRecognizer> panGesture;
    std::shared_ptr<kit::Button> leftButton;
    std::string accountImageStr;

  private:
    static kit::Parameters homeListParameters();
    void layoutForBids();

    // Sends the home list's `page`, which carries it as its tag, and answers
    // the task sent.
    std::shared_ptr<kit::DataTask> requestPage(const PageCursor::Page& page);

    // A pull-down gives up the load out before it asks again.
    PagedList list{[this](const PageCursor::Page& page) { return requestPage(page); }};
    CachedPageReader cachedPage_;
};

}  // namespace mw
