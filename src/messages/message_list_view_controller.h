#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "kit/foundation/notification_center.h"
#include "kit/ui/action_sheet.h"
#include "kit/ui/alert_view.h"
#include "kit/ui/bar_button_item.h"
#include "kit/ui/button.h"
#include "kit/ui/table_view.h"
#include "messages/message_box.h"
#include "net/http_client_delegate.h"
#include "net/net_work_client.h"
#include "net/request_gate.h"
#include "screen/base_vc.h"
#include "screen/paged_rows.h"

namespace mw {

// A message box: the user's messages page by page (pull down for page 1,
// pull up for the next), an edit mode in which rows, or all loaded rows, are
// chosen and marked read or unread or deleted, swipe deletion of one row, and
// a tap that opens a message. A box is this class with its Switches (the
// operations, the keys and the notification its detail posts) and what a tap
// opens.
//
// Every request carries its kind as its tag (a page of the page cursor, a
// mark or a delete by name), and each reply is read by it, whatever was sent
// since. Every page-1 load starts a new list, whose pages alone are shown; a
// page that failed or was refused is asked for again by the next pull-up, while
// an empty page counts, so the pull-up after it asks for the page after it.
// An empty list of ids is never sent. Whatever its answer, a delete is
// followed by page 1 again: refused or failed, the rows taken out before the
// answer come back; accepted, the rows after them have moved up on the
// server's pages, and the next page asked for would skip as many.
class MessageListViewController : public BaseVC,
                                  public HTTPClientDelegate,
                                  public kit::TableViewDataSource,
                                  public kit::TableViewDelegate,
                                  public kit::ActionSheetDelegate,
                                  public kit::AlertViewDelegate {
  public:
    struct Switches {
        std::string title;
        std::string listOperation;
        std::string deleteOperation;
        std::string markReadOperation;
        std::string markUnreadOperation;
        // The "status" the mark-read request carries, if any.
        std::optional<std::string> markReadStatus;
        // Posted by the box's detail after each accepted reply: page 1 again.
        std::string reloadNotification;
        // From a mark request to the page-1 load that shows its effect.
        double markReloadDelay = 1.5;

        // The letter boxes (inbox, outbox, loan questions) differ from the
        // system box in the ways below; the defaults are the system box's.
        // A letter box is a pushed screen with the blue bar whose back pops;
        // it shows no HUD, no banner for an empty page and none for a failed
        // transfer; choosing rows only lights the bar's buttons; select-all
        // freezes the table rather than selecting its rows; no row is deleted
        // by a swipe.
        bool letterBox = false;
        // The key the user's id travels under in a page request.
        std::string pageUserKey = "id";
        // Question rows: under "list" → "page", the loan as title, a relative time, 80 high.
        bool questionRows = false;
        // Whether a delete asks first; the question box deletes at once.
        bool confirmsDelete = true;
        // Shown on an accepted delete instead of the reply's "msg".
        std::optional<std::string> deleteSuccessText = std::nullopt;
        // Sent with the row's id when a row is opened.
        std::optional<std::string> openMarkOperation = std::nullopt;
        // Whether an accepted reply takes the table out of editing with animation.
        bool successLeavesEditingAnimated = false;

        bool marks() const { return !markReadOperation.empty(); }
    };

    static constexpr const char* kMarkTag = "mark";
    static constexpr const char* kDeleteTag = "delete";
    static constexpr double kQuestionRowHeight = 80;
    static constexpr const char* kNoMoreData = "没有更多数据";
    static constexpr double kEditBarHeight = 40;
    static constexpr double kEditAnimation = 0.3;
    // The mark sheet's buttons.
    static constexpr int kMarkReadIndex = 0;
    static constexpr int kMarkUnreadIndex = 1;

    explicit MessageListViewController(Switches switches) : switches_(std::move(switches)) {}
    ~MessageListViewController() override;

    const Switches& switches() const { return switches_; }

    void viewDidLoad() override;
    void viewWillDisappear(bool animated) override;
    void backToSuperView() override;
    void initData();
    void initView();

    // Loading.
    void headerRereshing();
    void footerRereshing();
    // Sends the list operation for `page`, which carries it as its tag, and
    // answers the task sent; without a user, the login prompt and nothing sent.
    std::shared_ptr<kit::DataTask> requestData(const PageCursor::Page& page);
    // The detail's notification: page 1 again.
    void updateTable(const kit::Notification& notification);

    // Edit mode.
    void editButtonClicked();
    void selectClick();
    void markClick();
    void deleteClick();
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
    bool canEditRowAtIndexPath(kit::TableView& tableView, const kit::IndexPath& indexPath) override;
    void commitEditingStyle(kit::TableView& tableView, kit::TableViewCellEditingStyle style,
                            const kit::IndexPath& indexPath) override;
    double heightForRowAtIndexPath(kit::TableView& tableView, const kit::IndexPath& indexPath) override;
    void didSelectRowAtIndexPath(kit::TableView& tableView, const kit::IndexPath& indexPath) override;
    void didDeselectRowAtIndexPath(kit::TableView& tableView, const kit::IndexPath& indexPath) override;
    kit::TableViewCellEditingStyle editingStyleForRowAtIndexPath(kit::TableView& tableView,
                                                                 const kit::IndexPath& indexPath) override;
    std::string titleForDeleteConfirmationButtonForRowAtIndexPath(kit::TableView& tableView,
                                                                  const kit::IndexPath& indexPath) override;

    // The mark sheet and the delete alert.
    void actionSheetDidDismissWithButtonIndex(kit::ActionSheet& sheet, int buttonIndex) override;
    void alertViewClickedButtonAtIndex(kit::AlertView& alert, int buttonIndex) override;

    // "ids": the decimal ids joined with ",".
    static std::string joinedIds(const std::vector<std::shared_ptr<MessageBox>>& records);

  private:
    // Before the list, whose words for an empty page it gives.
    Switches switches_;

  public:
    using Rows = PagedRows<std::shared_ptr<MessageBox>>;
    // A pull-down gives up the pages out (never a mark or a delete) before
    // it asks again. The system box says when a page brings no rows.
    Rows list{[this](const PageCursor::Page& page) { return requestData(page); },
              [this](const kit::Value& reply) { return readPage(reply); },
              {},
              {.replaces = Rows::Replaces::FirstPage,
               .emptyPageWords = switches_.letterBox ? "" : kNoMoreData,
               .redraw = nullptr}};
    // The loaded rows, in the order received.
    std::vector<std::shared_ptr<MessageBox>>& dataArrays = list.rows();
    // Edit mode: the records chosen; they drive the bar's buttons.
    std::vector<std::shared_ptr<MessageBox>> selectDataArr;
    std::int64_t total = 0;
    bool editStatus = false;
    // Select-all: mark and delete act on every loaded row.
    bool selectNum = false;
    // Swipe deletion is offered from the start.
    kit::TableViewCellEditingStyle selectEditingStyle = kit::TableViewCellEditingStyle::Delete;

    std::shared_ptr<NetWorkClient> requestClient;
    std::shared_ptr<kit::TableView> listView;
    std::shared_ptr<kit::View> bottomView;
    std::shared_ptr<kit::BarButtonItem> editBarButtonItem;
    std::shared_ptr<kit::Button> selectBtn;
    std::shared_ptr<kit::Button> markBtn;
    std::shared_ptr<kit::Button> deleteBtn;

  protected:
    // A tap outside edit mode on the row at `row` (its record is already read).
    virtual void openRow(int row) = 0;

  private:
    std::shared_ptr<NetWorkClient> client();
    std::optional<std::string> userId();
    // Sends a mark or delete of `records` under `tag`; answers the request
    // sent (nullptr when nothing went).
    std::shared_ptr<kit::DataTask> sendChange(const std::string& operation,
                                              const std::vector<std::shared_ptr<MessageBox>>& records,
                                              const std::string& tag,
                                              const std::optional<std::string>& status = std::nullopt);
    // Page 1 asked again without the HUD over the list.
    void readBackUncovered();
    void enterEditMode();
    void leaveEditMode();
    // A successful reply: edit mode ends at once.
    void endEditModeAtOnce();
    void styleLetterBar();
    std::string uncheckedImage() const;
    void deleteChosen();
    void sendOpenMark(const MessageBox& record);
    void setEditTitle(const std::string& title);
    // The messages of a page, and the total the server counts.
    std::optional<std::vector<std::shared_ptr<MessageBox>>> readPage(const kit::Value& reply);
    void setBarButtonsChosen(bool chosen);
    void toggleChosen(const kit::IndexPath& indexPath);
    std::vector<std::shared_ptr<MessageBox>> recordsAt(const std::vector<kit::IndexPath>& paths) const;
    std::shared_ptr<kit::Button> barButton(const kit::Rect& frame, const std::string& image, int tag,
                                           void (MessageListViewController::*action)());
    kit::Rect wholeView();
    kit::Rect aboveEditBar();

    // Marking and deleting (from the edit bar or by a swipe) each send one
    // request per tap; after one whose reply was lost the next tap sends
    // again at once.
    RequestGate markGate_;
    RequestGate deleteGate_;
    // While the list is read back after a lost mark or delete.
    bool readingBackUncovered_ = false;
};

}  // namespace mw
