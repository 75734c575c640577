/*
 * Shows a paged column of tappable pictures and opens the article behind the tapped one. Loading
 * goes through `list`: a pull makes it call requestData, the reply returns to httpResponseSuccess,
 * and the task tells which page it answers. Ids and addresses are then added to idsArr and imgArr,
 * and setView builds image views for the entries that have none yet. An entry's index ties the
 * three vectors together and is also the picture's tag, so they have to be emptied together.
 */
#include "info/special_events_view_controller.h"

#include "info/info_news_view_controller.h"
#include "info/info_page_look.h"
#include "kit/foundation/format.h"
#include "kit/ui/navigation_controller.h"
#include "kit/widgets/image_loader.h"
#include "kit/widgets/load_more_footer.h"
#include "kit/widgets/refresh_header.h"
#include "net/reply.h"
#include "net/server_settings.h"
#include "screen/banners.h"
#include "screen/image_address.h"
#include "screen/theme.h"

namespace mw {

namespace {
constexpr double kEventsTitleSize = 18;
}  // namespace

SpecialEventsViewController::~SpecialEventsViewController() = default;

void SpecialEventsViewController::viewDidLoad() {
    PlainViewController::viewDidLoad();
    initView();
    initNavigationBar();
}

void SpecialEventsViewController::initNavigationBar() {
    dressInfoPage(*this, "资讯公告", kEventsTitleSize);
    installInfoBackItem(sharedAs<SpecialEventsViewController>(), &SpecialEventsViewController::backClick);
}

// The scroll view is handed to `list` before the header is attached, because the header starts
// refreshing at once and that first pull already goes through `list`. The content height set here
// stands until setView replaces it after the first page with records.
void SpecialEventsViewController::initView() {
    auto self = sharedAs<SpecialEventsViewController>();
    auto page = view();
    page->backgroundColor = kPageBackground;
    const double width = page->bounds().width();
    scrollView = kit::make<kit::ScrollView>(page->frame());
    scrollView->showsVerticalScrollIndicator = false;
    scrollView->showsHorizontalScrollIndicator = false;
    scrollView->backgroundColor = kit::Color::whiteColor();
    scrollView->setDelegate(self);
    scrollView->setContentSize(kit::Size{width, kInitialContentHeight});
    page->addSubview(scrollView);
    list.showIn(scrollView);
    kit::RefreshHeader::attach(*scrollView, self, &SpecialEventsViewController::headerRereshing)
        ->beginRefreshingAndRun();
    kit::LoadMoreFooter::attach(*scrollView, self, &SpecialEventsViewController::footerRereshing);
}

void SpecialEventsViewController::viewWillDisappear(bool animated) {
    PlainViewController::viewWillDisappear(animated);
    // The client is made by the first request, so it may not exist yet.
    if (requestClient1) requestClient1->cancel();
}

void SpecialEventsViewController::backClick() {
    dismissViewController(true);
}

void SpecialEventsViewController::headerRereshing() {
    list.pull();
}

void SpecialEventsViewController::footerRereshing() {
    // While a page is out, its reply ends the indicator.
    list.more();
}

// Returns the task so that `list` can later match a reply to its page with pageOf. The client is
// made once and reused; its delegate is weak because this controller owns the client, and a strong
// pointer back would keep both alive.
std::shared_ptr<kit::DataTask> SpecialEventsViewController::requestData(const PageCursor::Page& page) {
    if (!requestClient1) {
        requestClient1 = kit::make<NetWorkClient>();
        requestClient1->delegate = std::weak_ptr<HTTPClientDelegate>(sharedAs<SpecialEventsViewController>());
    }
    return requestClient1->requestGet(
        kServicePath,
        {{"OPT", "149"}, {"body", ""}, {"currPageStr", kit::format("%ld", static_cast<long>(page.number))}},
        PageCursor::tag(page));
}

// Works incrementally: pictures_.size() is the index of the first entry without a view. With 10
// pictures shown and 15 entries, the loop builds indexes 10 to 14 and leaves the others untouched.
// The content height is recomputed from the full count, so 15 entries give 15 * 130 = 1950.
void SpecialEventsViewController::setView() {
    const double width = view()->bounds().width();
    scrollView->setContentSize(kit::Size{width, kContentPerEntry * static_cast<double>(imgArr.size())});
    auto self = sharedAs<SpecialEventsViewController>();
    for (std::size_t i = pictures_.size(); i < imgArr.size(); ++i) {
        // Strips follow each other without a gap: index 0 starts at y 10, index 2 at 10 + 120 * 2
        // = 250.
        auto picture = kit::make<kit::ImageView>(
            kit::Rect(0, kPictureTop + kPictureHeight * static_cast<double>(i), width, kPictureHeight));
        // A record without a picture shows an empty strip that still opens its article.
        if (!imgArr[i].empty()) kit::ImageLoader::setImage(*picture, imgArr[i]);
        // tapClick reads this tag back as the index into idsArr.
        picture->tag = static_cast<int>(i);
        picture->userInteractionEnabled = true;
        picture->addGestureRecognizer(
            kit::make<kit::TapGestureRecognizer>(self, &SpecialEventsViewController::tapClick));
        scrollView->addSubview(picture);
        pictures_.push_back(picture);
    }
}

void SpecialEventsViewController::tapClick(kit::GestureRecognizer& sender) {
    const auto picture = sender.view();
    // Guards the index before use: a tag that is negative or past the ids opens nothing.
    if (!picture || picture->tag < 0 || static_cast<std::size_t>(picture->tag) >= idsArr.size()) return;
    auto news = kit::make<InfoNewsViewController>();
    news->newsId = idsArr[static_cast<std::size_t>(picture->tag)];
    news->typeStr = "返回";
    if (auto navigation = navigationController()) navigation->pushViewController(news, true);
}

void SpecialEventsViewController::httpResponseSuccess(NetWorkClient&,
                                                      const std::shared_ptr<kit::DataTask>& task,
                                                      const kit::Json& reply) {
    const auto page = list.pageOf(task);
    // A page of a list shown before: overtaken by a pull-down.
    if (!page) return;
    const kit::Value root(reply);
    if (!isSuccess(root)) {
        list.refused(*page);
        showErrorBanner(replyMessage(root));
        return;
    }
    const auto records = root["records"];
    // No records change nothing, not even after a pull-down; the list has no
    // end, so the next pull-up asks for the page after this one.
    if (!records.isArray() || records.size() == 0) {
        list.read(*page, 0);
        return;
    }
    if (page->number == 1) {
        // Old entries go only now, when page 1 has brought records, so they stay visible while a
        // pull-down loads. The views must leave the scroll view before the vector drops them, and
        // pictures_ must be emptied with the arrays, or setView would take the new entries for
        // already shown ones.
        for (const auto& picture : pictures_) picture->removeFromSuperview();
        pictures_.clear();
        idsArr.clear();
        imgArr.clear();
    }
    for (std::size_t i = 0; i < records.size(); ++i) {
        // Both vectors grow for every record, whatever its fields hold, which keeps the indexes
        // parallel. Nothing filters repeats: a record that comes on two pages is shown twice.
        idsArr.push_back(displayText(records[i]["entityId"]));
        imgArr.push_back(imageAddress(records[i]["image_filename2"]));
    }
    list.read(*page, records.size());
    setView();
}

void SpecialEventsViewController::httpResponseFailure(NetWorkClient&,
                                                      const std::shared_ptr<kit::DataTask>& task,
                                                      const kit::Error& error) {
    // The list ends the spinners; a failure shows nothing.
    list.failed(task, error);
}

void SpecialEventsViewController::networkError() {
    showErrorBanner("无可用网络");
}

}  // namespace mw
