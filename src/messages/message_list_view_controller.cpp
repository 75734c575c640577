/*
 * Runs a message box's list: it loads rows page by page, opens a tapped one, and marks or deletes
 * chosen ones, with switches_ supplying what differs between boxes. Requests go out through one
 * client; their answers are offered to list first, and what is not a page is told apart by the
 * task's tag. While selectNum is set, a change covers the loaded records, otherwise the table's
 * own selection. Rows leave dataArrays as soon as a delete is sent, so a delete that fails must be
 * followed by a fresh first page.
 */
#include "messages/message_list_view_controller.h"

#include <algorithm>

#include "kit/foundation/format.h"
#include "kit/foundation/notification_center.h"
#include "kit/foundation/run_loop.h"
#include "kit/ui/animation.h"
#include "kit/ui/application.h"
#include "kit/ui/image.h"
#include "kit/ui/label.h"
#include "kit/ui/navigation_bar.h"
#include "kit/ui/navigation_item.h"
#include "kit/widgets/load_more_footer.h"
#include "kit/widgets/refresh_header.h"
#include "messages/mail_bar.h"
#include "messages/message_box_cell.h"
#include "net/reply.h"
#include "net/server_settings.h"
#include "screen/banners.h"
#include "screen/data_helper.h"
#include "screen/hud_manager.h"
#include "screen/main_screen.h"
#include "screen/menu_content.h"
#include "screen/re_login.h"
#include "screen/theme.h"
#include "screen/ui_init_method.h"
#include "user/current_user.h"
#include "user/user_info.h"

namespace mw {

namespace {

constexpr const char* kNotSelected = "Not_selected";
constexpr const char* kSelected = "selected";
constexpr const char* kMarkImage = "mark_img";
constexpr const char* kMarkChosenImage = "mark_img_selete";
constexpr const char* kDeleteImage = "delete_img";
constexpr const char* kDeleteChosenImage = "delete_img_selete";
constexpr const char* kLetterUnchecked = "checkbox2_unchecked";
constexpr const char* kLetterChecked = "checkbox2_checked";

// Only the normal state's picture is set, so a chosen look is shown by swapping the picture here
// and not through a selected state of the button.
void showImage(kit::Button& button, const std::string& name) {
    button.setBackgroundImage(kit::Image::named(name), kit::ControlState::Normal);
}

}  // namespace

MessageListViewController::~MessageListViewController() = default;

// ---- Life

void MessageListViewController::viewDidLoad() {
    // The state is cleared before the views are built, because initView already starts the first
    // load.
    BaseVC::viewDidLoad();
    initData();
    initView();
    // A letter box has had its bar styled in initView, so the style is set here for the other
    // boxes only.
    if (switches_.letterBox) return;
    if (auto navigation = navigationController())
        navigation->navigationBar()->barStyle = kit::BarStyle::Default;
}

void MessageListViewController::viewWillDisappear(bool animated) {
    BaseVC::viewWillDisappear(animated);
    // The client is made on first use and may not exist yet.
    if (requestClient) requestClient->cancel();
}

void MessageListViewController::initData() {
    dataArrays.clear();
    selectDataArr.clear();
    editStatus = false;
    selectNum = false;
}

kit::Rect MessageListViewController::wholeView() {
    return kit::Rect(0, 0, view()->bounds().width(), view()->bounds().height());
}

// The table ends exactly where enterEditMode puts the bar, so the bar hides no row.
kit::Rect MessageListViewController::aboveEditBar() {
    return kit::Rect(0, 0, view()->bounds().width(), view()->bounds().height() - kEditBarHeight);
}

// Puts the button into bottomView, which must therefore exist before the first call. The frame is
// in the bar's coordinates, not the page's.
std::shared_ptr<kit::Button> MessageListViewController::barButton(
    const kit::Rect& frame, const std::string& image, int tag, void (MessageListViewController::*action)()) {
    auto button = kit::Button::withType(kit::ButtonType::Custom);
    button->setFrame(frame);
    showImage(*button, image);
    button->tag = tag;
    button->addTarget(sharedAs<MessageListViewController>(), action, kit::ControlEvent::TouchUpInside);
    bottomView->addSubview(button);
    return button;
}

// Builds the table, the edit button and the edit bar, and only then loads. The order matters: a
// reply ends edit mode through endEditModeAtOnce, which uses editBarButtonItem and bottomView
// without testing them.
void MessageListViewController::initView() {
    const auto self = sharedAs<MessageListViewController>();
    const auto page = view();
    const kit::Size screen = mainScreenSize();
    const bool letters = switches_.letterBox;
    if (letters) {
        styleLetterBar();
        page->backgroundColor = kit::Color::whiteColor();
        listView = kit::make<kit::TableView>(wholeView());
    } else {
        setTitle(switches_.title);
        if (auto navigation = navigationController()) {
            kit::TextAttributes title;
            title.foregroundColor = kBrandRed;
            title.font = kit::Font::systemFont(20);
            navigation->navigationBar()->ownTitleTextAttributes = title;
        }
        page->backgroundColor = kPageBackground;
        // The view may not have its final size yet, so the height is worked out from the screen:
        // 667 points with a status bar of 20 leave 603. The first reply replaces this frame with
        // wholeView.
        listView = kit::make<kit::TableView>(
            kit::Rect(0, 0, screen.width, screen.height - kit::Application::statusBarHeight - 44));
    }
    listView->setDataSource(std::static_pointer_cast<kit::TableViewDataSource>(self));
    listView->setDelegate(std::static_pointer_cast<kit::TableViewDelegate>(self));
    if (!letters) DataHelper::setExtraCellLineHidden(listView);
    page->addSubview(listView);
    list.showIn(listView);

    editBarButtonItem = kit::make<kit::BarButtonItem>("编辑", kit::BarButtonItemStyle::Done);
    editBarButtonItem->tintColor = letters ? kit::Color::whiteColor() : kBrandRed;
    editBarButtonItem->setTargetAction(self, &MessageListViewController::editButtonClicked);
    navigationItem()->setRightBarButtonItem(editBarButtonItem);

    const double width = page->bounds().width();
    // The bar waits just below the page's lower edge and is not yet part of the page;
    // enterEditMode adds it and slides it up.
    bottomView = kit::make<kit::View>(kit::Rect(0, page->bounds().height(), width, kEditBarHeight));
    if (letters) {
        bottomView->backgroundColor = kLinkBlue;
        selectBtn =
            barButton(kit::Rect(8, 8, 25, 25), kLetterUnchecked, 0, &MessageListViewController::selectClick);
    } else {
        bottomView->backgroundColor = kHeaderBrown;
        selectBtn =
            barButton(kit::Rect(8, 8, 22, 22), kNotSelected, 0, &MessageListViewController::selectClick);
        UIInitLabel(
            kit::Rect(42, 11, 40, 18),
            LabelLook{.font = kit::Font::systemFont(16), .textColor = kFormText, .background = std::nullopt},
            "全选", bottomView.get());
    }
    // A box without marks leaves markBtn null, which is why later uses of it are tested while
    // deleteBtn is used directly.
    if (switches_.marks()) {
        markBtn =
            barButton(kit::Rect(width - 90, 4, 28, 28), kMarkImage, 1, &MessageListViewController::markClick);
        markBtn->setEnabled(letters);
    }
    deleteBtn =
        barButton(kit::Rect(width - 45, 4, 28, 28), kDeleteImage, 2, &MessageListViewController::deleteClick);
    // Outside the letter boxes the button starts disabled and is enabled by setBarButtonsChosen
    // once something is chosen.
    deleteBtn->setEnabled(letters);

    kit::RefreshHeader::attach(*listView, self, &MessageListViewController::headerRereshing);
    // The first load takes the same path as a pull-down, so there is one way to start the list
    // over.
    headerRereshing();
    kit::LoadMoreFooter::attach(*listView, self, &MessageListViewController::footerRereshing);
    // The detail screens post such a notification after a successful reply; the box then starts
    // again from its first page.
    kit::NotificationCenter::defaultCenter().addObserver(self, switches_.reloadNotification,
                                                         &MessageListViewController::updateTable);
}

void MessageListViewController::styleLetterBar() {
    installMailBar(*this, switches_.title, &MessageListViewController::backClick);
}

// Made on first use and then kept. The client holds the screen weakly, so the two do not keep each
// other alive. Since sharedAs needs an owned object, this cannot be called from the constructor.
std::shared_ptr<NetWorkClient> MessageListViewController::client() {
    if (!requestClient) {
        requestClient = kit::make<NetWorkClient>();
        requestClient->delegate = std::weak_ptr<HTTPClientDelegate>(sharedAs<MessageListViewController>());
    }
    return requestClient;
}

// No value means that nobody is signed in. A signed-in user without an id gives an empty text
// instead, so callers do not ask that user to sign in again.
std::optional<std::string> MessageListViewController::userId() {
    const auto user = currentUser();
    if (!user) return std::nullopt;
    return user->userId.value_or("");
}

// ---- Loading

void MessageListViewController::updateTable(const kit::Notification&) {
    headerRereshing();
}

void MessageListViewController::headerRereshing() {
    // Select-all ends before the records are replaced. Left set, it would make a later mark or
    // delete cover new rows that nobody chose.
    selectNum = false;
    list.pull();
}

void MessageListViewController::footerRereshing() {
    list.more();
}

// Asks for one page and returns its task, or null when nobody is signed in and the sign-in is
// asked for instead. The page number goes as decimal text, so page 2 sends "2", and the tag made
// from the page goes with the task. The user's key differs between boxes here, whereas changes use
// "id".
std::shared_ptr<kit::DataTask> MessageListViewController::requestData(const PageCursor::Page& page) {
    const auto user = userId();
    if (!user) {
        ReLogin::outTheTimeRelogin(sharedAs<MessageListViewController>());
        return nullptr;
    }
    return client()->requestGet(kServicePath,
                                {{"OPT", switches_.listOperation},
                                 {"body", ""},
                                 {switches_.pageUserKey, *user},
                                 {"currPage", kit::format("%ld", static_cast<long>(page.number))}},
                                PageCursor::tag(page));
}

// ---- Replies

void MessageListViewController::startRequest() {
    // Letter boxes load without a HUD, and so does a load started from readBackUncovered.
    if (!switches_.letterBox && !readingBackUncovered_) HUDManager::showHUDWithMessage("加载中...", view());
}

// The flag is up only during the call, so just a request that starts within headerRereshing goes
// without the HUD; later loads show it as usual.
void MessageListViewController::readBackUncovered() {
    readingBackUncovered_ = true;
    headerRereshing();
    readingBackUncovered_ = false;
}

// Ends the indicators first, even for a reply without a task, so that an early return cannot leave
// the HUD standing. Page replies are settled in the switch; only NotAPage goes on to the handling
// of marks and deletes.
void MessageListViewController::httpResponseSuccess(NetWorkClient&,
                                                    const std::shared_ptr<kit::DataTask>& task,
                                                    const kit::Json& reply) {
    list.endRefreshing();
    listView->setFrame(wholeView());
    HUDManager::hiddenHUD();
    if (!task) return;
    const kit::Value answer(reply);
    const auto taken = list.take(task, answer);
    switch (taken.kind) {
        case Rows::Kind::GivenUp:
            return;
        case Rows::Kind::Refused:
            showErrorBanner(replyMessage(answer));
            return;
        case Rows::Kind::Read:
            // Holds for further pages too: a page that has been read ends edit mode and drops the
            // choice made before it.
            endEditModeAtOnce();
            // The list read back: a mark or delete whose reply was lost may go again.
            if (taken.firstPage()) {
                markGate_.readBack(task);
                deleteGate_.readBack(task);
            }
            return;
        case Rows::Kind::NotAPage:
            break;
    }
    const bool isDelete = task->hasTag(kDeleteTag);
    if (!isSuccess(answer)) {
        showErrorBanner(replyMessage(answer));
        // The rows were taken off the list when the delete was sent. As the server refused it,
        // reading the list again brings them back.
        if (isDelete) headerRereshing();
        return;
    }
    endEditModeAtOnce();
    if (isDelete) {
        showSuccessBanner(switches_.deleteSuccessText.value_or(replyMessage(answer)));
        // The server pages by position: the rows after those deleted have moved
        // up, and the page after those held would skip as many. The list is
        // read again from its first page.
        headerRereshing();
        return;
    }
    // The mark sent when a row is opened carries this tag as well, so its answer is shown in the
    // same way.
    if (task->hasTag(kMarkTag)) showSuccessBanner(replyMessage(answer));
}

std::optional<std::vector<std::shared_ptr<MessageBox>>> MessageListViewController::readPage(
    const kit::Value& reply) {
    // An ordinary reply reads as {"totalNum": 12, "page": {"page": [rows]}}, giving a total of 12;
    // a question reply has its rows in "list" → "page". The total is the server's figure and not
    // the number of rows in this page.
    total = replyInteger(reply["totalNum"]);
    const bool questions = switches_.questionRows;
    return rowsOf<std::shared_ptr<MessageBox>>(
        reply[questions ? "list" : "page"]["page"], [questions](const kit::Value& row) {
            return std::make_shared<MessageBox>(questions ? MessageBox::fromQuestionRow(row)
                                                          : MessageBox::fromRow(row));
        });
}

void MessageListViewController::httpResponseFailure(NetWorkClient&,
                                                    const std::shared_ptr<kit::DataTask>& task,
                                                    const kit::Error& error) {
    // The list judges the failure before anything on the screen changes, since a page given up
    // must leave the frame and the HUD to the load that replaced it.
    const auto failure = list.failed(task, error);
    // A page given up for a pull-down: the HUD and the indicators are its reload's.
    if (failure == PagedList::Failure::GivenUp) return;
    // A mark or a delete ends them as a page does.
    if (failure == PagedList::Failure::NotAPage) list.endRefreshing();
    listView->setFrame(wholeView());
    HUDManager::hiddenHUD();
    // A mark or delete that may have reached the server is harmless to send
    // again: the ledger of changes tells the person it did not finish and to
    // try again, and the list is read back (rows a delete took out may still
    // be there) under no HUD, so that the next tap may go at once.
    if (markGate_.lost(task) || deleteGate_.lost(task)) {
        readBackUncovered();
        return;
    }
    // Tested after the gates, so a cancelled change that a gate reports as lost is still read
    // back. Other cancellations end here without a banner.
    if (error.isCancellation()) return;
    if (!switches_.letterBox) showErrorBanner("网络异常");
    // The rows of this delete are already gone from dataArrays, and the fresh list shows what the
    // server still holds.
    if (task && task->hasTag(kDeleteTag)) headerRereshing();
}

void MessageListViewController::networkError() {
    listView->setFrame(wholeView());
    showErrorBanner("无可用网络");
}

// ---- Edit mode

void MessageListViewController::editButtonClicked() {
    // Select-all in a letter box freezes the table, so touches are given back whichever way the
    // mode changes. The choice is emptied both on entering and on leaving.
    listView->userInteractionEnabled = true;
    selectDataArr.clear();
    if (editStatus) {
        leaveEditMode();
    } else {
        enterEditMode();
    }
}

void MessageListViewController::enterEditMode() {
    editStatus = true;
    selectNum = false;
    setEditTitle("取消");
    const auto page = view();
    page->addSubview(bottomView);
    page->bringSubviewToFront(bottomView.get());
    // This local frame hides the member of the same name down to the end of the method; the
    // animation below captures the frame.
    const kit::Rect list = aboveEditBar();
    const kit::Rect bar(0, page->bounds().height() - kEditBarHeight, page->bounds().width(), kEditBarHeight);
    // Table and bar move together. With a page of 600 and a bar of 40, the table shrinks to 560
    // while the bar rises from 600 to 560.
    kit::animate(kEditAnimation, [this, list, bar] {
        listView->setFrame(list);
        bottomView->setFrame(bar);
    });
    showImage(*selectBtn, uncheckedImage());
    selectEditingStyle = kit::TableViewCellEditingStyle::Delete;
    // Switched on before editing starts and, in leaveEditMode, off after editing has ended, so the
    // mode entered by the button allows several rows throughout.
    listView->allowsMultipleSelectionDuringEditing = true;
    listView->setEditing(true, true);
}

// The person's own way out of edit mode: it slides the bar away, puts the pictures back and clears
// the records' select-all marks. After a reply endEditModeAtOnce is used instead, which takes the
// bar off without sliding it.
void MessageListViewController::leaveEditMode() {
    editStatus = false;
    selectNum = false;
    setEditTitle("编辑");
    listView->setEditing(false, true);
    listView->allowsMultipleSelectionDuringEditing = false;
    if (markBtn) showImage(*markBtn, kMarkImage);
    showImage(*deleteBtn, kDeleteImage);
    const auto page = view();
    const kit::Rect list = wholeView();
    const kit::Rect bar(0, page->bounds().height(), page->bounds().width(), kEditBarHeight);
    // The animation may finish after the screen is gone, so its end holds the screen weakly.
    std::weak_ptr<MessageListViewController> weak = sharedAs<MessageListViewController>();
    kit::animate(
        kEditAnimation,
        [this, list, bar] {
            listView->setFrame(list);
            bottomView->setFrame(bar);
        },
        [weak](bool) {
            // Edit mode may have started again meanwhile: its bar stays.
            if (auto self = weak.lock(); self && !self->editStatus) self->bottomView->removeFromSuperview();
        });
    showImage(*selectBtn, uncheckedImage());
    for (const auto& record : dataArrays) record->selectall = "0";
    listView->reloadData();
}

std::string MessageListViewController::uncheckedImage() const {
    return switches_.letterBox ? kLetterUnchecked : kNotSelected;
}

void MessageListViewController::setEditTitle(const std::string& title) {
    editBarButtonItem->title = title;
    // The title is set as a plain member, so the change has to be announced separately.
    editBarButtonItem->notifyChanged();
}

// Runs after a page is read and after a change succeeds, whether or not edit mode is on. Its steps
// therefore set a state outright instead of toggling one, and can be repeated without effect.
void MessageListViewController::endEditModeAtOnce() {
    editStatus = false;
    selectNum = false;
    setEditTitle("编辑");
    listView->setEditing(false, switches_.successLeavesEditingAnimated);
    listView->allowsMultipleSelectionDuringEditing = false;
    // Select-all has ended with edit mode: a table it froze takes touches again.
    listView->userInteractionEnabled = true;
    bottomView->removeFromSuperview();
    selectDataArr.clear();
}

void MessageListViewController::setBarButtonsChosen(bool chosen) {
    // The letter boxes' buttons stay enabled: only their pictures follow the choice.
    if (!switches_.letterBox) {
        if (markBtn) markBtn->setEnabled(chosen);
        deleteBtn->setEnabled(chosen);
    }
    if (markBtn) showImage(*markBtn, chosen ? kMarkChosenImage : kMarkImage);
    showImage(*deleteBtn, chosen ? kDeleteChosenImage : kDeleteImage);
}

// Serves both selecting and deselecting: a record already chosen is dropped, another is added.
// Records are compared by pointer, so two rows with equal contents still count as two choices.
void MessageListViewController::toggleChosen(const kit::IndexPath& indexPath) {
    const auto* chosen = list.at(indexPath.row);
    if (!chosen) return;
    const auto found = std::find(selectDataArr.begin(), selectDataArr.end(), *chosen);
    if (found != selectDataArr.end()) {
        selectDataArr.erase(found);
    } else {
        selectDataArr.push_back(*chosen);
    }
    setBarButtonsChosen(!selectDataArr.empty());
}

void MessageListViewController::selectClick() {
    if (switches_.letterBox) {
        // The letter boxes select no row: the table freezes while all are meant.
        selectNum = !selectNum;
        listView->userInteractionEnabled = !selectNum;
        if (selectNum) listView->setFrame(aboveEditBar());
        showImage(*selectBtn, selectNum ? kLetterChecked : kLetterUnchecked);
        setBarButtonsChosen(selectNum);
        for (const auto& record : dataArrays) record->selectall = selectNum ? "1" : "0";
        listView->reloadData();
        return;
    }
    selectNum = !selectNum;
    listView->setFrame(aboveEditBar());
    showImage(*selectBtn, selectNum ? kSelected : kNotSelected);
    setBarButtonsChosen(selectNum);
    for (const auto& record : dataArrays) record->selectall = selectNum ? "1" : "0";
    // The table's rows are selected as well, because the delete question counts the table's
    // selection and not selectDataArr.
    for (std::size_t row = 0; row < dataArrays.size(); ++row) {
        const kit::IndexPath path{0, static_cast<int>(row)};
        if (selectNum) {
            listView->selectRowAtIndexPath(path, true, kit::TableViewScrollPosition::Top);
        } else {
            listView->deselectRowAtIndexPath(path, true);
        }
    }
    // Set as a whole at the end, so the result does not depend on what selecting row by row did to
    // it. "All" means the records loaded so far, not those on pages still to come.
    selectDataArr = selectNum ? dataArrays : std::vector<std::shared_ptr<MessageBox>>{};
}

// Follows the order of the paths and skips a path for which the list has no record, so the result
// may be shorter than the input.
std::vector<std::shared_ptr<MessageBox>> MessageListViewController::recordsAt(
    const std::vector<kit::IndexPath>& paths) const {
    std::vector<std::shared_ptr<MessageBox>> records;
    for (const auto& path : paths) {
        if (const auto* record = list.at(path.row)) records.push_back(*record);
    }
    return records;
}

// Ids 12, 7 and 30 give "12,7,30"; no records give an empty text.
std::string MessageListViewController::joinedIds(const std::vector<std::shared_ptr<MessageBox>>& records) {
    std::string ids;
    for (const auto& record : records) {
        if (!ids.empty()) ids += ",";
        ids += kit::format("%lld", static_cast<long long>(record->messageId));
    }
    return ids;
}

// Sends one mark or delete for the given records and returns its task. Null means that nothing was
// sent, and callers then leave the rows as they are. An empty choice is turned away before the
// user is looked up, so it does not ask for a sign-in.
std::shared_ptr<kit::DataTask> MessageListViewController::sendChange(
    const std::string& operation, const std::vector<std::shared_ptr<MessageBox>>& records,
    const std::string& tag, const std::optional<std::string>& status) {
    if (records.empty()) return nullptr;
    const auto user = userId();
    if (!user) {
        ReLogin::outTheTimeRelogin(sharedAs<MessageListViewController>());
        return nullptr;
    }
    kit::Parameters parameters{{"OPT", operation}, {"body", ""}, {"id", *user}, {"ids", joinedIds(records)}};
    if (status) parameters["status"] = *status;
    return client()->requestGet(kServicePath, parameters, tag);
}

void MessageListViewController::markClick() {
    if (!markGate_.isOpen()) return;
    // Touches come back, but selectNum stays set, so a choice made on the sheet still covers all
    // loaded records.
    listView->userInteractionEnabled = true;
    auto sheet = kit::make<kit::ActionSheet>(
        "", std::static_pointer_cast<kit::ActionSheetDelegate>(sharedAs<MessageListViewController>()), "取消",
        "标记为已读", std::vector<std::string>{"标记为未读"});
    sheet->showInView(view());
}

void MessageListViewController::actionSheetDidDismissWithButtonIndex(kit::ActionSheet&, int buttonIndex) {
    if (buttonIndex != kMarkReadIndex && buttonIndex != kMarkUnreadIndex) return;
    // The gate is asked again, since it may have closed while the sheet was open.
    if (!markGate_.isOpen()) return;
    // The rows come from the table's selection because the letter boxes do not fill selectDataArr.
    const auto records = selectNum ? dataArrays : recordsAt(listView->indexPathsForSelectedRows());
    std::shared_ptr<kit::DataTask> sent;
    if (buttonIndex == kMarkReadIndex) {
        sent = sendChange(switches_.markReadOperation, records, kMarkTag, switches_.markReadStatus);
    } else {
        sent = sendChange(switches_.markUnreadOperation, records, kMarkTag);
        if (sent && !switches_.letterBox) listView->reloadSections({0});
    }
    markGate_.hold(sent);
    if (!sent) return;
    std::weak_ptr<MessageListViewController> weak = sharedAs<MessageListViewController>();
    // The delay runs from the sending and does not wait for the reply. The screen may be gone by
    // then, so it is held weakly.
    kit::dispatchAfter(switches_.markReloadDelay, [weak] {
        auto self = weak.lock();
        if (!self) return;
        self->list.reload();
        self->list.endRefreshing();
        self->selectDataArr.clear();
    });
}

void MessageListViewController::deleteClick() {
    if (!deleteGate_.isOpen()) return;
    // Boxes that do not confirm delete at once; the others go through the alert and continue in
    // alertViewClickedButtonAtIndex.
    if (!switches_.confirmsDelete) {
        listView->userInteractionEnabled = true;
        deleteChosen();
        return;
    }
    const auto chosen = listView->indexPathsForSelectedRows().size();
    std::optional<std::string> message;
    if (chosen > 0) {
        // Selected rows decide first: three of them ask "确定要删除3信息吗？". Select-all without a
        // selected row, as on an empty list, gets the wording for all.
        message = kit::format("确定要删除%lu信息吗？", static_cast<unsigned long>(chosen));
    } else if (selectNum) {
        message = "确定要删除全部信息吗？";
    }
    if (message) {
        kit::make<kit::AlertView>(
            "删除", *message,
            std::static_pointer_cast<kit::AlertViewDelegate>(sharedAs<MessageListViewController>()), "确定",
            std::vector<std::string>{"取消"})
            ->show();
    } else {
        showErrorBanner("请选择删除信息");
    }
    // The delete still finds its rows, as it reads selectNum and the table's selection.
    selectDataArr.clear();
}

void MessageListViewController::alertViewClickedButtonAtIndex(kit::AlertView&, int buttonIndex) {
    // Index 0 is "确定", which the alert is given ahead of its other button; any other index deletes
    // nothing.
    if (buttonIndex != 0) return;
    if (!deleteGate_.isOpen()) return;
    listView->userInteractionEnabled = true;
    deleteChosen();
}

// Takes the rows off as soon as the request is out, without waiting for the answer. If nothing was
// sent the rows stay, but the table leaves editing in either case.
void MessageListViewController::deleteChosen() {
    if (selectNum) {
        const auto sent = sendChange(switches_.deleteOperation, dataArrays, kDeleteTag);
        deleteGate_.hold(sent);
        if (sent) {
            // The ids are already in the request, so the records can be dropped here.
            dataArrays.clear();
            listView->reloadSections({0});
        }
    } else {
        auto paths = listView->indexPathsForSelectedRows();
        const auto sent = sendChange(switches_.deleteOperation, recordsAt(paths), kDeleteTag);
        deleteGate_.hold(sent);
        if (sent) {
            // Erased from the highest row down, so that the remaining indexes stay right. With
            // rows 1 and 3 chosen, erasing 1 first would move the record of row 3 to 2.
            std::sort(paths.begin(), paths.end(), [](const auto& a, const auto& b) { return a.row > b.row; });
            for (const auto& path : paths) {
                if (path.row >= 0 && static_cast<std::size_t>(path.row) < dataArrays.size())
                    dataArrays.erase(dataArrays.begin() + path.row);
            }
            // The records go first: the table counts its rows from dataArrays, and the count must
            // already fit when the rows are removed.
            listView->deleteRowsAtIndexPaths(paths);
        }
    }
    listView->setEditing(false, true);
    listView->allowsMultipleSelectionDuringEditing = false;
}

void MessageListViewController::backToSuperView() {
    backClick();
}

void MessageListViewController::backClick() {
    // The mail hub pushes the same screen on each visit, so the table is unfrozen and edit mode
    // left before going; otherwise the next visit would begin in that state.
    listView->userInteractionEnabled = true;
    if (editStatus) leaveEditMode();
    if (switches_.letterBox) {
        if (auto navigation = navigationController()) navigation->popViewController(true);
        return;
    }
    MenuContent::backToTabs(*this);
}

// ---- Table

int MessageListViewController::numberOfRowsInSection(kit::TableView&, int) {
    return static_cast<int>(dataArrays.size());
}

std::shared_ptr<kit::TableViewCell> MessageListViewController::cellForRowAtIndexPath(
    kit::TableView& table, const kit::IndexPath& indexPath) {
    auto cell = std::dynamic_pointer_cast<MessageBoxCell>(
        table.dequeueReusableCell(MessageBoxCell::kReuseIdentifier));
    if (!cell)
        cell = kit::make<MessageBoxCell>(kit::TableViewCellStyle::Subtitle, MessageBoxCell::kReuseIdentifier);
    cell->accessoryType = kit::TableViewCellAccessoryType::None;
    cell->separatorInset = kit::EdgeInsets{0, 30, 0, 0};
    if (const auto* record = list.at(indexPath.row)) cell->fillCellWithObject(*record);
    return cell;
}

// Question rows have one fixed height. For the others a row without a record gets 70, the same as
// the smallest height of a filled row.
double MessageListViewController::heightForRowAtIndexPath(kit::TableView&, const kit::IndexPath& indexPath) {
    if (switches_.questionRows) return kQuestionRowHeight;
    const auto* record = list.at(indexPath.row);
    return record ? MessageBoxCell::rowHeight(**record) : 70;
}

bool MessageListViewController::canEditRowAtIndexPath(kit::TableView&, const kit::IndexPath&) {
    return true;
}

kit::TableViewCellEditingStyle MessageListViewController::editingStyleForRowAtIndexPath(
    kit::TableView&, const kit::IndexPath&) {
    // No swipe deletion in the letter boxes: a row would only leave the list
    // and come back with the next load.
    if (switches_.letterBox && !editStatus) return kit::TableViewCellEditingStyle::None;
    return selectEditingStyle;
}

std::string MessageListViewController::titleForDeleteConfirmationButtonForRowAtIndexPath(
    kit::TableView&, const kit::IndexPath&) {
    return "删除";
}

void MessageListViewController::commitEditingStyle(kit::TableView&, kit::TableViewCellEditingStyle style,
                                                   const kit::IndexPath& indexPath) {
    if (!deleteGate_.isOpen()) return;
    if (style != kit::TableViewCellEditingStyle::Delete) return;
    const auto* record = list.at(indexPath.row);
    if (!record) return;
    // A swiped row goes through sendChange as a list of one. It is removed only once the request
    // is out, its record before its table row.
    const auto sent = sendChange(switches_.deleteOperation, {*record}, kDeleteTag);
    deleteGate_.hold(sent);
    if (!sent) return;
    dataArrays.erase(dataArrays.begin() + indexPath.row);
    listView->deleteRowsAtIndexPaths({indexPath}, kit::TableViewRowAnimation::Fade);
}

void MessageListViewController::didSelectRowAtIndexPath(kit::TableView& table,
                                                        const kit::IndexPath& indexPath) {
    if (editStatus && switches_.letterBox) {
        // Letter boxes keep no choice of their own: the tap only changes the pictures, and the
        // table's selection is read when a change is sent.
        setBarButtonsChosen(true);
        return;
    }
    if (editStatus) {
        toggleChosen(indexPath);
        // Choosing the last open row by hand counts as select-all, for example 3 of 3. Without the
        // test for empty, 0 of 0 would count as well.
        if (!selectDataArr.empty() && selectDataArr.size() == dataArrays.size()) {
            selectNum = true;
            showImage(*selectBtn, kSelected);
        }
        return;
    }
    table.deselectRowAtIndexPath(indexPath, true);
    if (!list.at(indexPath.row)) return;
    openRow(indexPath.row);
    // Holds the record itself and not a place in the vector, so it stays valid through the reload
    // below.
    const auto record = dataArrays[static_cast<std::size_t>(indexPath.row)];
    if (switches_.questionRows) return;
    // The row turns read at once, without waiting for the server.
    record->status = MessageBox::kRead;
    listView->reloadData();
    if (switches_.openMarkOperation) sendOpenMark(*record);
}

// Sent in the background of opening a row: without a user it is dropped quietly instead of asking
// for a sign-in, and it neither asks nor holds markGate_.
void MessageListViewController::sendOpenMark(const MessageBox& record) {
    const auto user = userId();
    if (!user) return;
    client()->requestGet(kServicePath,
                         {{"OPT", *switches_.openMarkOperation},
                          {"body", ""},
                          {"id", *user},
                          {"ids", kit::format("%lld", static_cast<long long>(record.messageId))}},
                         std::string(kMarkTag));
}

void MessageListViewController::didDeselectRowAtIndexPath(kit::TableView&, const kit::IndexPath& indexPath) {
    if (!editStatus || switches_.letterBox) return;
    toggleChosen(indexPath);
    // One row fewer is no longer all. Were this left set, deleteChosen would send every loaded
    // record, including the one just deselected.
    selectNum = false;
    showImage(*selectBtn, kNotSelected);
}

}  // namespace mw
