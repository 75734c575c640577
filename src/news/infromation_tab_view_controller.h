#pragma once

#include <memory>
#include <string>
#include <vector>

#include "common/cached_page_reader.h"
#include "home/advertise_gallery.h"
#include "kit/net/parameters.h"
#include "kit/widgets/carousel.h"
#include "net/http_client_delegate.h"
#include "net/net_work_client.h"
#include "news/xt_list_view.h"
#include "news/xt_segment_control.h"
#include "screen/basic_view_controller.h"

namespace mw {

// The information tab: loads the news types and the banners once, then shows
// a bar of type names over a carousel with one news page per type. The bar
// follows a swipe of the pages; a tap on a name turns to its page. Meant to
// be a child of the information screen, whose navigation container shows
// the articles the pages open.
//
// Nothing is built until a reply with at least one type arrives.
class InfromationTabViewController : public BasicViewController,
                                     public kit::CarouselDataSource,
                                     public kit::CarouselDelegate,
                                     public HTTPClientDelegate {
  public:
    static constexpr const char* kServiceOperation = "130";
    static constexpr double kBarTop = 64;
    static constexpr double kBarHeight = 40;

    ~InfromationTabViewController() override;

    void viewDidLoad() override;
    void viewWillDisappear(bool animated) override;

    void processData(const kit::Json& reply, bool isCache);
    // Reads the saved reply off the main loop and shows it unless the
    // server's has shown meanwhile; nothing calls it on its own.
    void readCache();

    // HTTPClientDelegate.
    void httpResponseSuccess(NetWorkClient& client, const std::shared_ptr<kit::DataTask>& task,
                             const kit::Json& reply) override;
    void networkError() override;

    // Carousel.
    int numberOfItemsInCarousel(kit::Carousel& carousel) override;
    std::shared_ptr<kit::View> viewForItemAtIndex(kit::Carousel& carousel, int index,
                                                  std::shared_ptr<kit::View> reusingView) override;
    void carouselDidScroll(kit::Carousel& carousel) override;
    void carouselDidEndScrollingAnimation(kit::Carousel& carousel) override;

    std::vector<std::string> titleArrays;
    std::vector<std::string> idArrays;
    std::vector<std::shared_ptr<AdvertiseGallery>> tempArr;
    std::string segmentFileName;
    std::shared_ptr<NetWorkClient> requestClient;
    std::shared_ptr<kit::Carousel> carousel;
    std::shared_ptr<XTSegmentControl> segmentControl;
    // The page made last.
    std::shared_ptr<XTListView> listView1;

  private:
    static kit::Parameters typesParameters();
    void requestData();
    void buildPages();

    std::shared_ptr<kit::View> barBackground_;
    CachedPageReader cachedPage_;
};

}  // namespace mw
