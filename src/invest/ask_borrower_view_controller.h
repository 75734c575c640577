#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "invest/questions.h"
#include "kit/foundation/json.h"
#include "kit/ui/button.h"
#include "kit/ui/table_view.h"
#include "net/http_client_delegate.h"
#include "net/net_work_client.h"
#include "screen/paged_rows.h"
#include "screen/plain_view_controller.h"

namespace mw {

// "向借款人提问": the questions lenders put to a bid's borrower, each with
// its first answer, one question per section (operation 13). It loads when
// built, on a pull down and on every "AskRefresh" the question form posts.
// The table reloads 1.5 s after each send whatever the reply, so a reply
// later than that shows only at the next reload. "提问" opens the form for a
// logged-in user.
class AskBorrowerViewController : public PlainViewController,
                                  public HTTPClientDelegate,
                                  public kit::TableViewDataSource,
                                  public kit::TableViewDelegate {
  public:
    // The pause between a send and the table's reload.
    static constexpr double kReloadDelay = 1.5;
    static constexpr double kRowHeight = 100;
    static constexpr double kSectionGap = 2;
    static constexpr int kBadgeTag = 7501;
    static constexpr const char* kCellIdentifier = "cellid";
    static constexpr const char* kRefreshNotification = "AskRefresh";

    ~AskBorrowerViewController() override;

    void viewDidLoad() override;
    void viewWillDisappear(bool animated) override;

    // Inputs, set by the opener before the view loads.
    void setBorrowId(const std::string& value) { borrowId = value; }
    void setBidUserIdSign(const std::string& value) { bidUserIdSign = value; }
    // The bid, sent as "borrowId".
    std::string borrowId;
    // The borrower's user id; handed to the form.
    std::string bidUserIdSign;

  private:
    // One page, read afresh on every pull; a pull-down gives up the load out
    // before it asks again, and the clock alone ends the pull and draws the
    // rows.
    PagedRows<Questions> list{
        [this](const PageCursor::Page& page) { return requestData(page); },
        &AskBorrowerViewController::readPage,
        {PagedList::PullDuringLoad::GivesUpLoad, PagedList::EmptyLaterPage::MovesOn,
         PagedList::SpinnersOnReply::TurnOn},
        {.replaces = PagedRows<Questions>::Replaces::EachPage, .emptyPageWords = {}, .redraw = [] {}}};

  public:
    std::vector<Questions>& listDataArr = list.rows();
    std::shared_ptr<kit::TableView> listView;
    std::shared_ptr<kit::Button> askButton;
    std::shared_ptr<NetWorkClient> requestClient;

    void initView();
    void initNavigationBar();
    // Empties the list and asks for the questions again.
    void headerRereshing();
    // Sends the questions' `page`, which carries it as its tag, and answers the task sent.
    std::shared_ptr<kit::DataTask> requestData(const PageCursor::Page& page);
    // Opens the question form (the re-login prompt without a user).
    void askBtnClick();
    // Opens the tender screen for the bid (the re-login prompt without a
    // user). No control of the screen sends it.
    void tenderBtnClick();
    void backClick();

    // HTTPClientDelegate.
    void httpResponseSuccess(NetWorkClient& client, const std::shared_ptr<kit::DataTask>& task,
                             const kit::Json& reply) override;
    void networkError() override;

    // Table.
    int numberOfSectionsInTableView(kit::TableView& tableView) override;
    int numberOfRowsInSection(kit::TableView& tableView, int section) override;
    std::shared_ptr<kit::TableViewCell> cellForRowAtIndexPath(kit::TableView& tableView,
                                                              const kit::IndexPath& indexPath) override;
    double heightForRowAtIndexPath(kit::TableView& tableView, const kit::IndexPath& indexPath) override;
    double heightForHeaderInSection(kit::TableView& tableView, int section) override;
    double heightForFooterInSection(kit::TableView& tableView, int section) override;
    void didSelectRowAtIndexPath(kit::TableView& tableView, const kit::IndexPath& indexPath) override;

  private:
    std::shared_ptr<NetWorkClient> client();
    // The questions of a reply; none where it holds no list.
    static std::optional<std::vector<Questions>> readPage(const kit::Value& reply);
};

}  // namespace mw
