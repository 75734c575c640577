#pragma once

#include <memory>
#include <string>
#include <vector>

#include "kit/ui/gesture_recognizer.h"
#include "kit/ui/image_view.h"
#include "kit/ui/scroll_view.h"
#include "net/http_client_delegate.h"
#include "net/net_work_client.h"
#include "screen/paged_list.h"
#include "screen/plain_view_controller.h"

namespace mw {

// "资讯公告": a strip of full-width pictures, one per published event or
// notice (operation 149, paged by "currPageStr"); a tapped picture opens its
// article in the news detail. Pull down reloads page 1, pull up appends the
// next page; the list has no end. Shown presented in a container: back
// dismisses.
//
// The pages are counted by a PageCursor: a pull-down starts a new list, a
// page of a list shown before is dropped when it comes, and a page that
// failed, was refused or brought no records is asked again by the next
// pull-up.
class SpecialEventsViewController : public PlainViewController,
                                    public HTTPClientDelegate,
                                    public kit::ScrollViewDelegate {
  public:
    static constexpr double kPictureHeight = 120;
    static constexpr double kPictureTop = 10;
    static constexpr double kContentPerEntry = 130;
    static constexpr double kInitialContentHeight = 510;

    ~SpecialEventsViewController() override;

    void viewDidLoad() override;
    void viewWillDisappear(bool animated) override;
    void initView();
    void initNavigationBar();
    // Dismisses.
    void backClick();

    // Pull down (and once when the view loads): page 1. Pull up: the next page.
    void headerRereshing();
    void footerRereshing();
    // Sends `page`, which carries it as its tag, and answers the task sent.
    std::shared_ptr<kit::DataTask> requestData(const PageCursor::Page& page);
    // Shows the pictures of the lists that are not shown yet.
    void setView();
    // Opens the article of the tapped picture.
    void tapClick(kit::GestureRecognizer& sender);

    // HTTPClientDelegate.
    void httpResponseSuccess(NetWorkClient& client, const std::shared_ptr<kit::DataTask>& task,
                             const kit::Json& reply) override;
    void httpResponseFailure(NetWorkClient& client, const std::shared_ptr<kit::DataTask>& task,
                             const kit::Error& error) override;
    void networkError() override;

    std::shared_ptr<NetWorkClient> requestClient1;
    std::shared_ptr<kit::ScrollView> scrollView;
    // The article id and picture address of each entry, parallel.
    std::vector<std::string> idsArr;
    std::vector<std::string> imgArr;

  private:
    PagedList list{[this](const PageCursor::Page& page) { return requestData(page); }};
    std::vector<std::shared_ptr<kit::ImageView>> pictures_;
};

}  // namespace mw
