/*
 * Loads the news types and banners with one request and builds a bar of type names over a carousel
 * of pages from the reply. viewDidLoad starts the request; its reply, or a saved one through
 * readCache, goes to processData, which refills the arrays and calls buildPages. The carousel then
 * asks back for its pages. One index stands for the same type in the bar, the carousel,
 * titleArrays and idArrays, so the two arrays must be filled together.
 */
#include "news/infromation_tab_view_controller.h"

#include "common/cache_util.h"
#include "common/sandbox_file.h"
#include "net/reply.h"
#include "net/server_settings.h"
#include "screen/banners.h"
#include "screen/image_address.h"
#include "screen/theme.h"

namespace mw {

namespace {

constexpr const char* kTypesRequest = "types";

}  // namespace

InfromationTabViewController::~InfromationTabViewController() = default;

kit::Parameters InfromationTabViewController::typesParameters() {
    return {{"OPT", kServiceOperation}, {"body", ""}};
}

void InfromationTabViewController::viewDidLoad() {
    BasicViewController::viewDidLoad();
    view()->backgroundColor = kPageBackground;
    requestData();
}

void InfromationTabViewController::viewWillDisappear(bool animated) {
    BasicViewController::viewWillDisappear(animated);
    if (requestClient) requestClient->cancel();
}

void InfromationTabViewController::requestData() {
    if (!requestClient) {
        requestClient = kit::make<NetWorkClient>();
        requestClient->delegate =
            std::static_pointer_cast<HTTPClientDelegate>(sharedAs<InfromationTabViewController>());
    }
    kit::Parameters parameters = typesParameters();
    // Set before the request goes out: processData saves the reply under this name, and readCache
    // does nothing while it is empty.
    segmentFileName = CacheUtil::creatCacheFileName(parameters);
    requestClient->requestGet(kServicePath, parameters, kTypesRequest);
}

// ---- Replies

void InfromationTabViewController::httpResponseSuccess(NetWorkClient&,
                                                       const std::shared_ptr<kit::DataTask>& task,
                                                       const kit::Json& reply) {
    // Only a task with the types tag may refill the arrays.
    if (!task->hasTag(kTypesRequest)) return;
    processData(reply, false);
}

void InfromationTabViewController::networkError() {
    showErrorBanner("无可用网络");
}

void InfromationTabViewController::processData(const kit::Json& reply, bool isCache) {
    titleArrays.clear();
    idArrays.clear();
    const kit::Value answer(reply);
    if (!isSuccess(answer)) {
        // A refused saved reply fails silently; the banner is for the server's own answers.
        if (!isCache) showErrorBanner(replyMessage(answer));
        return;
    }
    if (!isCache) {
        // Reached only after the success check, so a refused reply never replaces the saved one.
        requestClient->keepReplyAs(SandboxFile::GetCachePath() / segmentFileName);
        // Tells the reader that the server's reply has won, so that a cache read still under way
        // does not replace it.
        cachedPage_.freshPageShown();
    }

    for (const kit::Value& type : answer["types"].items()) {
        titleArrays.push_back(displayText(type["name"]));
        idArrays.push_back(displayText(type["id"]));
    }
    // Refilled before buildPages, because each page copies tempArr when it is made.
    tempArr.clear();
    for (const kit::Value& ad : answer["ads"].items()) {
        auto banner = kit::make<AdvertiseGallery>();
        banner->title = displayText(ad["title"]);
        banner->image = imageAddress(ad["image_filename"]);
        banner->idStr = displayText(ad["id"]);
        tempArr.push_back(banner);
    }
    buildPages();
}

void InfromationTabViewController::readCache() {
    if (segmentFileName.empty()) return;
    cachedPage_.readReply(SandboxFile::GetCachePath() / segmentFileName,
                          sharedAs<InfromationTabViewController>(),
                          &InfromationTabViewController::processData);
}

// ---- Layout

void InfromationTabViewController::buildPages() {
    // A later reply builds everything anew, so the old views must leave their superview before the
    // pointers to them are reset. On the first build all three are null.
    for (const auto& built : {std::static_pointer_cast<kit::View>(carousel),
                              std::static_pointer_cast<kit::View>(segmentControl), barBackground_}) {
        if (built) built->removeFromSuperview();
    }
    carousel.reset();
    segmentControl.reset();
    barBackground_.reset();
    // The bar underlines its first name: without types there is neither bar nor pages.
    if (titleArrays.empty()) return;

    const double width = view()->frame().width();
    const double height = view()->bounds().height();
    auto self = sharedAs<InfromationTabViewController>();

    // The pages take what is left under the bar: in a view 568 high the carousel starts at 64 + 40
    // = 104 and is 464 high.
    carousel =
        kit::make<kit::Carousel>(kit::Rect(0, kBarTop + kBarHeight, width, height - kBarTop - kBarHeight));
    carousel->backgroundColor = kit::Color::whiteColor();
    carousel->pagingEnabled = true;
    carousel->decelerationRate = 0.7;
    carousel->bounceDistance = 0.4;
    carousel->setDelegate(std::static_pointer_cast<kit::CarouselDelegate>(self));
    carousel->setDataSource(std::static_pointer_cast<kit::CarouselDataSource>(self));
    view()->addSubview(carousel);

    // Added before segmentControl, which has the same frame, so that the names lie over the white.
    barBackground_ = kit::make<kit::View>(kit::Rect(0, kBarTop, width, kBarHeight));
    barBackground_->backgroundColor = kit::Color::whiteColor();
    view()->addSubview(barBackground_);

    // The bar's block holds the carousel weakly: a tap after the carousel is gone does nothing,
    // and the block does not keep it alive.
    std::weak_ptr<kit::Carousel> pages = carousel;
    segmentControl =
        kit::make<XTSegmentControl>(kit::Rect(0, kBarTop, width, kBarHeight), titleArrays,
                                    XTSegmentControl::SelectedBlock([pages](long index) {
                                        if (auto strip = pages.lock()) {
                                            strip->scrollToItemAtIndex(static_cast<int>(index), false);
                                        }
                                    }));
    view()->addSubview(segmentControl);
}

// ---- Carousel

int InfromationTabViewController::numberOfItemsInCarousel(kit::Carousel&) {
    return static_cast<int>(titleArrays.size());
}

// Makes a new page for each call and ignores the view offered for reuse; listView1 then points to
// the newest list.
std::shared_ptr<kit::View> InfromationTabViewController::viewForItemAtIndex(kit::Carousel& pages, int index,
                                                                            std::shared_ptr<kit::View>) {
    const kit::Rect area = pages.bounds();
    auto page = kit::make<kit::View>(area);
    listView1 = kit::make<XTListView>(area);
    page->addSubview(listView1);
    // The order matters: headerViewData builds the banner from tempArrays, and addContentView
    // installs that banner as the table's header.
    listView1->tempArrays = tempArr;
    listView1->headerViewData();
    listView1->addContentView();
    const auto at = static_cast<std::size_t>(index);
    const std::string typeId = at < idArrays.size() ? idArrays[at] : std::string();
    // Set ahead of setupRefresh, which already starts a load that sends typeIdStr. webData then
    // names the cache file and reloads the list.
    listView1->typeIdStr = typeId;
    listView1->setupRefresh();
    listView1->webData(typeId);
    // The list opens articles on this screen's navigation container; without a parent a tap on a
    // row opens nothing.
    listView1->InformationView = parentViewController();
    listView1->tag = index;
    return page;
}

void InfromationTabViewController::carouselDidScroll(kit::Carousel& pages) {
    // Offsets of 0 or below, as when bouncing before the first page, do not move the bar.
    if (segmentControl && pages.scrollOffset() > 0)
        segmentControl->moveIndexWithProgress(pages.scrollOffset());
}

// Settles the bar on the page where the scrolling stopped, which also covers page 0, whose offset
// carouselDidScroll does not pass on.
void InfromationTabViewController::carouselDidEndScrollingAnimation(kit::Carousel& pages) {
    if (segmentControl) segmentControl->endMoveIndex(pages.currentItemIndex());
}

}  // namespace mw
