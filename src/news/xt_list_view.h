#pragma once

#include <memory>
#include <string>
#include <vector>

#include "common/cached_page_reader.h"
#include "home/ad_scroll_view.h"
#include "home/advertise_gallery.h"
#include "kit/net/parameters.h"
#include "kit/ui/table_view.h"
#include "kit/ui/view.h"
#include "kit/ui/view_controller.h"
#include "net/http_client_delegate.h"
#include "net/net_work_client.h"
#include "news/news_object.h"
#include "screen/paged_list.h"

namespace mw {

// One page of the information tab: the news of one type, page by page, under
// the tab's banners. Pull down reloads page 1, pull up (or reaching the
// second-to-last row of more than four) adds the next page; the list has no
// end. A row or a banner opens the article on InformationView's navigation
// container.
//
// The pages are counted by a PagedList: each page-1 load starts a new list,
// a page of a list shown before is dropped when it comes, and a page that
// failed, was refused or came back empty is asked again by the next pull-up.
// Only page-1 replies are kept as the type's cache, which a failed page-1
// load shows.
class XTListView : public kit::View,
                   public kit::TableViewDataSource,
                   public kit::TableViewDelegate,
                   public FocusImageFrameDelegate,
                   public HTTPClientDelegate {
  public:
    static constexpr const char* kServiceOperation = "131";
    static constexpr double kBannerHeight = 160;
    // The table leaves this much of the page free at the bottom.
    static constexpr double kBottomInset = 50;
    // The refresh animations end this long after a reply is shown.
    static constexpr double kRefreshEndDelay = 1.5;
    static constexpr const char* kPlaceholderCell = "Cell";
    static constexpr const char* kNewsCell = "XTCell";

    explicit XTListView(const kit::Rect& frame) : kit::View(frame) {}
    ~XTListView() override;

    std::string className() const override { return "XTListView"; }

    // Built in this order by the tab.
    void headerViewData();
    void addContentView();
    void setupRefresh();
    // A page-1 load of `typeId`, which also names the cache.
    void webData(const std::string& typeId);

    void headerRereshing();
    void footerRereshing();
    // Reads the cached page 1 off the main loop and shows it as `page` while
    // the list still waits for that page; without one, the next pull asks
    // for the page again.
    void readCache(const PageCursor::Page& page);
    // A reply read as `page` of the list that shows.
    void processData(const kit::Json& reply, const PageCursor::Page& page, bool isCache);
    void hiddenRefreshView();
    void reloadListViewDataSource(std::vector<std::shared_ptr<NewsObject>> records);

    // HTTPClientDelegate.
    void httpResponseSuccess(NetWorkClient& client, const std::shared_ptr<kit::DataTask>& task,
                             const kit::Json& reply) override;
    void httpResponseFailure(NetWorkClient& client, const std::shared_ptr<kit::DataTask>& task,
                             const kit::Error& error) override;
    void networkError() override;

    // FocusImageFrameDelegate.
    void foucusImageFrame(AdScrollView& imageFrame, const std::shared_ptr<AdvertiseGallery>& item) override;

    // Table.
    int numberOfSectionsInTableView(kit::TableView& tableView) override;
    int numberOfRowsInSection(kit::TableView& tableView, int section) override;
    std::shared_ptr<kit::TableViewCell> cellForRowAtIndexPath(kit::TableView& tableView,
                                                              const kit::IndexPath& indexPath) override;
    double heightForRowAtIndexPath(kit::TableView& tableView, const kit::IndexPath& indexPath) override;
    void willDisplayCell(kit::TableView& tableView, kit::TableViewCell& cell,
                         const kit::IndexPath& indexPath) override;
    void didSelectRowAtIndexPath(kit::TableView& tableView, const kit::IndexPath& indexPath) override;

    void describeExtra(kit::Json& out) const override;

    std::string typeIdStr;
    // The tab's banners, set before the banner is built.
    std::vector<std::shared_ptr<AdvertiseGallery>> tempArrays;
    // The ring handed to the banner.
    AdScrollView::Ring adArrays;
    std::vector<std::shared_ptr<NewsObject>> dataSource;
    std::string infoFileName;
    std::shared_ptr<NetWorkClient> requestClient;
    std::shared_ptr<kit::TableView> contentTableView;
    std::shared_ptr<AdScrollView> adScrollView;
    // The screen whose navigation container shows the article; not owned.
    std::weak_ptr<kit::ViewController> InformationView;

  private:
    kit::Parameters loadParameters(const std::string& typeId, long page) const;
    std::shared_ptr<kit::DataTask> load(const PageCursor::Page& page);
    // A page that brought no reply: page 1 shows the cache in its place
    // (answers true), a later page is asked again by the next pull.
    bool unanswered(const PageCursor::Page& page);
    void openNews(const std::string& title, const std::string& newsId, bool fromRow);
    std::filesystem::path cachePath() const;

    // Its spinners end on a clock of their own once a page shows.
    PagedList list{[this](const PageCursor::Page& page) { return load(page); },
                   {.spinnersOnReply = PagedList::SpinnersOnReply::TurnOn,
                    .standIn = [this](const PageCursor::Page& page) { return unanswered(page); }}};
    CachedPageReader cachedPage_;
};

}  // namespace mw
