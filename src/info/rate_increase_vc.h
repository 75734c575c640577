#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "invest/raise_interest_model.h"
#include "kit/ui/button.h"
#include "kit/ui/table_view.h"
#include "kit/ui/text_field.h"
#include "net/http_client_delegate.h"
#include "net/net_work_client.h"
#include "net/request_gate.h"
#include "screen/base_vc.h"
#include "screen/paged_rows.h"

namespace mw {

// "我的加息劵": the user's rate-increase coupons page by page (operation 182),
// unused ones first, each unused one with a button that gives it to another
// user named by user name or phone (operation 181).
//
// The pages are counted by a PageCursor: a pull-down starts a new list whose
// page 1 replaces the rows, a later page appends, and a page of a list shown
// before is dropped when it comes; a page that failed or was refused, and a
// later page that came back empty, is asked again by the next pull-up. A
// give-away carries kGiveTag and is matched to the very record it gives, so
// an answer after a pull-down replaced the rows changes nothing but its
// banner.
class RateIncreaseVC : public BaseVC,
                       public HTTPClientDelegate,
                       public kit::TableViewDataSource,
                       public kit::TableViewDelegate {
  public:
    static constexpr const char* kTitle = "我的加息劵";
    static constexpr const char* kListOperation = "182";
    static constexpr const char* kGiveOperation = "181";
    static constexpr const char* kGiveTag = "give";
    // A "total" of this many or more offers the next pages.
    static constexpr int kPagedTotal = 20;
    static constexpr double kHeaderHeight = 40;
    static constexpr double kRowHeight = 44;

    ~RateIncreaseVC() override;

    void viewDidLoad() override;
    void viewWillDisappear(bool animated) override;

    // Loading: the pull-down reloads page 1, the pull-up asks the next page.
    void headFresh();
    void requestData();
    void getMoreData();
    // Unused coupons (state 1) first, each part in its order.
    void sortData();

    // Giving a coupon away: the row's button asks for the recipient, "确定"
    // sends it.
    void optBtnClick(kit::Button& sender);
    void giveRate();

    // HTTPClientDelegate.
    void httpResponseSuccess(NetWorkClient& client, const std::shared_ptr<kit::DataTask>& task,
                             const kit::Json& reply) override;
    void httpResponseFailure(NetWorkClient& client, const std::shared_ptr<kit::DataTask>& task,
                             const kit::Error& error) override;
    // Its failure report says a lost change's words itself.
    bool changeEnded(NetWorkClient& client, const std::shared_ptr<kit::DataTask>& task,
                     const ChangeOutcome& outcome) override;

    // Table.
    int numberOfRowsInSection(kit::TableView& tableView, int section) override;
    std::shared_ptr<kit::TableViewCell> cellForRowAtIndexPath(kit::TableView& tableView,
                                                              const kit::IndexPath& indexPath) override;
    double heightForRowAtIndexPath(kit::TableView& tableView, const kit::IndexPath& indexPath) override;
    void didSelectRowAtIndexPath(kit::TableView& tableView, const kit::IndexPath& indexPath) override;

    PagedRows<std::shared_ptr<RaiseInterestModel>> list{
        [this](const PageCursor::Page& page) { return sendPage(page); },
        [this](const kit::Value& reply) { return readPage(reply); },
        {.emptyLaterPage = PagedList::EmptyLaterPage::AskedAgainFromPageOne},
        {.emptyPageWords = "没有更多数据", .redraw = [this] {
             sortData();
             listView->reloadData();
         }}};
    std::vector<std::shared_ptr<RaiseInterestModel>>& dataArray = list.rows();
    // The coupon the give-away alert is about, and its id.
    std::shared_ptr<RaiseInterestModel> selectedModel;
    std::string rateId;
    // The give-away alert's recipient field.
    std::shared_ptr<kit::TextField> field;
    std::shared_ptr<NetWorkClient> requestClient;
    std::shared_ptr<kit::TableView> listView;

  private:
    std::shared_ptr<NetWorkClient> client();
    // Sends `page`, which carries it as its tag, and answers the task sent.
    std::shared_ptr<kit::DataTask> sendPage(const PageCursor::Page& page);
    // The coupons of a page; a "total" that counts more pages offers them.
    std::optional<std::vector<std::shared_ptr<RaiseInterestModel>>> readPage(const kit::Value& reply);
    // A give-away's answer, accepted or refused.
    void showGiven(const std::shared_ptr<kit::DataTask>& task, const kit::Value& answer);
    // The record each give-away in flight gives.
    std::map<const kit::DataTask*, std::shared_ptr<RaiseInterestModel>> giving_;
    // The coupon keeps its button until the give-away is answered: no second
    // alert, and no second give-away, meanwhile; after one whose answer was
    // lost, none until the first page has been read again.
    RequestGate giveGate_;
};

}  // namespace mw
