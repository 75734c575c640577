/*
 * Loads one bid and shows it as a table: a summary header, then three rows that push further pages
 * filled with what the load brought. One lazily made client sends the load and the follow and keep
 * actions, and the shared reply handlers tell them apart by the tag on the task. A gate for each
 * of the three remembers the task it waits for, so a reply from an overtaken load is dropped.
 * tableArr doubles as the sign that a bid is on the page: while it is empty the table has no rows,
 * failures go to a label, and a return after a cancelled load asks again. The other actions read
 * fields that showBid fills, so they depend on a load having come through.
 */
#include "invest/borrowing_details_view_controller.h"

#include "common/filter_html.h"
#include "common/my_string.h"
#include "invest/bid_detail_header_view.h"
#include "invest/borrower_information_view_controller.h"
#include "invest/project_detail_vc.h"
#include "invest/report_view_controller.h"
#include "invest/tender_once_view_controller.h"
#include "invest/tender_records_view_controller.h"
#include "kit/foundation/date_format.h"
#include "kit/foundation/encoding.h"
#include "kit/ui/application.h"
#include "kit/ui/gesture_recognizer.h"
#include "kit/ui/image_view.h"
#include "kit/ui/navigation_controller.h"
#include "kit/widgets/image_loader.h"
#include "kit/widgets/photo_browser.h"
#include "kit/widgets/refresh_header.h"
#include "kit/widgets/share_kit.h"
#include "messages/send_message_view_controller.h"
#include "net/reply.h"
#include "net/server_settings.h"
#include "screen/banners.h"
#include "screen/data_helper.h"
#include "screen/hud_manager.h"
#include "screen/image_address.h"
#include "screen/main_screen.h"
#include "screen/re_login.h"
#include "screen/screen_factory.h"
#include "screen/theme.h"
#include "screen/ui_init_method.h"
#include "user/current_user.h"

namespace mw {

namespace {

constexpr const char* kBidLinkCellIdentifier = "cellStr";
// Below the table, room for the bar and the button.
constexpr double kTableShortfall = 84;
// The words on the empty page after a load that brought no bid: why, then
// what the person can do.
constexpr const char* kPullAgain = "下拉可重新加载";
constexpr const char* kNoNetwork = "无可用网络";
constexpr const char* kReplyLost = "网络异常";
constexpr const char* kNotLoaded = "标的详情未能加载";
constexpr double kLoadFailureTop = 100;
constexpr double kLoadFailureHeight = 60;
// Up to this screen height the page, header and rows, may not fit: it scrolls there.
constexpr double kSmallScreenHeight = 480;

// The share of a bid: the link's form (on the server, the bid, the sharing
// user) and the fixed texts.
constexpr const char* kShareBidPath = "/app/shareBid?bidId=";
constexpr const char* kShareRecommend = "&recommend=";
constexpr const char* kShareBidTitle = "优质标推荐再不投就晚了";

// These values are also the indexes of the titles showBid puts in tableArr, so the two orders must
// change together.
enum Row { kHeaderRow = 0, kBorrowerRow = 1, kProjectRow = 2, kRecordsRow = 3 };

// The end of the bid, in milliseconds since 1970: "remainTime"'s "time" when
// it reads as a number (a number or a numeric text); nothing otherwise.
std::optional<double> remainMilliseconds(const kit::Value& remainTime) {
    // A text is tested before it is converted, so "86400000" gives 86400000 while a text that is
    // no number gives nothing, and showBid then starts no countdown.
    const kit::Value time = remainTime["time"];
    if (time.isNumber()) return replyDouble(time);
    if (time.isString() && MyString::isPureFloat(time.json()->get<std::string>())) return replyDouble(time);
    return std::nullopt;
}

// The "fileName" of every element that has one, in order.
std::vector<std::string> fileNames(const kit::Value& list) {
    // An element without a name leaves no gap. Of three elements whose second has none, the third
    // lands at index 1, and picture indexes count in this shortened list.
    std::vector<std::string> names;
    for (const kit::Value& item : list.items()) {
        if (auto name = replyText(item["fileName"])) names.push_back(*name);
    }
    return names;
}

}  // namespace

BorrowingDetailsViewController::~BorrowingDetailsViewController() = default;

void BorrowingDetailsViewController::viewDidLoad() {
    BaseVC::viewDidLoad();
    initData();
    // Leaves before the views exist; its answer always comes after them.
    requestData();
    // Without a network the load can fail before this line. That is why the failure path tests the
    // table and the label for null and keeps its reason in loadFailure_, which initView then
    // shows.
    initView();
}

// loadFailure_ is not touched here, and the call has to stay ahead of the request, whose reply
// fills these same fields.
void BorrowingDetailsViewController::initData() {
    paceNum = 0;
    attentionId.clear();
    tableArr.clear();
    imgpathArr.clear();
    investigateImgArr.clear();
    borrowerInfoArr.clear();
}

// The client is made on first use and then kept, so a load and the actions share it and one
// cancel() reaches it. The page owns the client, so the client holds the page weakly; a strong
// pointer back would keep both alive for good.
NetWorkClient& BorrowingDetailsViewController::client() {
    if (!requestClient) {
        requestClient = kit::make<NetWorkClient>();
        requestClient->delegate =
            std::weak_ptr<HTTPClientDelegate>(sharedAs<BorrowingDetailsViewController>());
    }
    return *requestClient;
}

// Sets both flags to "not followed, not kept" for the first load. A pull goes straight to loadBid,
// so the flags then stand until showBid replaces them.
void BorrowingDetailsViewController::requestData() {
    attentionNum = 0;
    collectNum = 0;
    loadBid();
}

void BorrowingDetailsViewController::loadBid() {
    // Openers that show sample loans name no bid: there is nothing to ask for.
    if (borrowID.empty()) return;
    // The old reason and the cancelled mark go before the request leaves: the label is blank while
    // a load is out, and viewWillAppear does not ask a second time for the same cancelled load.
    loadFailure_.reset();
    loadCancelled_ = false;
    showLoadFailureLabel();
    // A load needs no login. Without a user, or with one that has no id, it goes out with an empty
    // userId.
    const auto user = currentUser();
    kit::Parameters parameters{{"OPT", "11"},
                               {"body", ""},
                               {"borrowId", borrowID},
                               {"userId", user && user->userId ? *user->userId : std::string()}};
    // The gate keeps the task just sent, and both reply handlers compare against it. A load sent
    // later takes its place, which turns the earlier reply into one to ignore.
    loadGate_.hold(client().requestGet(kServicePath, parameters, kLoadBid));
}

void BorrowingDetailsViewController::headerRereshing() {
    // A pull while the bid loads: the user waits for that load no longer.
    loadGate_.giveUp();
    loadBid();
}

void BorrowingDetailsViewController::hiddenRefreshView() {
    // The table is missing when a load fails before initView. The header is missing when no
    // borrowID was given or once keepPageStill has removed it.
    if (!borrowTableV) return;
    auto header = kit::RefreshHeader::of(*borrowTableV);
    if (header && header->isRefreshing()) header->endRefreshing();
}

// On an empty page the reason goes to the label, over a shown bid to a banner. A caller that has
// already put up a banner passes false for bannerOverBid, so the same words do not appear twice;
// httpResponseFailure has shown none and passes true.
void BorrowingDetailsViewController::showLoadFailure(const std::string& reason, bool bannerOverBid) {
    const std::string said = reason.empty() ? std::string(kNotLoaded) : reason;
    if (!tableArr.empty()) {
        if (bannerOverBid) showErrorBanner(said);
        return;
    }
    // A load still out speaks for itself when it ends.
    if (!loadGate_.isOpen()) return;
    loadFailure_ = said;
    showLoadFailureLabel();
}

// Brings the label in line with loadFailure_, which holds the state even while there is no label.
// A reason such as "无可用网络" is followed by the pull hint on a line of its own.
void BorrowingDetailsViewController::showLoadFailureLabel() {
    if (!loadFailureLabel) return;
    loadFailureLabel->hidden = !loadFailure_.has_value();
    if (loadFailure_) loadFailureLabel->setText(*loadFailure_ + "\n" + kPullAgain);
}

void BorrowingDetailsViewController::initView() {
    setTitle("标的详情");
    view()->backgroundColor = kPageBackground;
    const auto self = sharedAs<BorrowingDetailsViewController>();
    const kit::Size screen = mainScreenSize();
    borrowTableV = UIInitTableView(view(), self, self, kit::TableViewStyle::Plain,
                                   kit::TableViewCellSeparatorStyle::SingleLine,
                                   kit::Rect(0, 0, screen.width, screen.height - kTableShortfall));
    borrowTableV->backgroundColor = kit::Color::clear();
    DataHelper::setExtraCellLineHidden(borrowTableV);
    // Until the bid shows the page takes a pull down, which asks for it again
    // (a load that brought nothing is mended so); once it shows, it keeps still.
    if (!borrowID.empty()) {
        kit::RefreshHeader::attach(*borrowTableV, self, &BorrowingDetailsViewController::headerRereshing);
    }
    LabelLook failureLook;
    failureLook.font = kit::Font::systemFont(14);
    failureLook.textColor = kFigureCaptionGrey;
    failureLook.alignment = kit::TextAlignment::Center;
    failureLook.numberOfLines = 0;
    loadFailureLabel = UIInitLabel(kit::Rect(10, kLoadFailureTop, screen.width - 20, kLoadFailureHeight),
                                   failureLook, std::nullopt, borrowTableV.get());
    // The load left before the views were made; a load without a network
    // has already said so.
    showLoadFailureLabel();

    // A bid already known to be full gets no button and a table over the whole screen, so
    // investBtn may stay null and showBid has to test it. On a screen 568 high the button spans
    // 440 to 484, and the shorter table also ends at 484.
    if (!borrowModel || !borrowModel->isFullySubscribed()) {
        investBtn =
            kit::make<ButtonLayer>(kit::Rect(38, screen.height - 128, screen.width - 76, 44), "立即投资");
        investBtn->addTarget(self, &BorrowingDetailsViewController::tenderBtnClick,
                             kit::ControlEvent::TouchUpInside);
        // Stays hidden until showBid has the ids that tenderBtnClick passes on; a tap before that
        // would open the tender screen with empty ones.
        investBtn->hidden = true;
        view()->addSubview(investBtn);
    } else {
        borrowTableV->setFrame(kit::Rect(0, 0, screen.width, screen.height));
    }
}

void BorrowingDetailsViewController::startRequest() {
    HUDManager::showHUDWithMessage("加载中...", view());
}

// Arrival here means only that an answer came; isSuccess tells whether the server accepted the
// request. The tag then leads a load to showBid and an action to showActionReply.
void BorrowingDetailsViewController::httpResponseSuccess(NetWorkClient&,
                                                         const std::shared_ptr<kit::DataTask>& task,
                                                         const kit::Json& reply) {
    const bool load = task && task->hasTag(kLoadBid);
    // A load given up or overtaken: the bid comes with the one sent last.
    if (load && !loadGate_.holds(task)) return;
    // Comes after the check for an overtaken load, whose reply must not take away the indicator of
    // the load still out.
    HUDManager::hiddenHUD();
    if (load) hiddenRefreshView();
    if (!isSuccess(reply)) {
        showErrorBanner(replyMessage(reply));
        // The banner above has already given the message, hence the false: over a shown bid
        // nothing more is said, while an empty page also keeps the reason on its label.
        if (load) showLoadFailure(replyMessage(reply), false);
        return;
    }
    // A refusal can be reported without a task, but an accepted reply cannot be matched to a load
    // or an action without one.
    if (!task) return;
    if (load) {
        showBid(reply);
        // The gates hear of this load only after showBid has taken the follow and keep states from
        // it, so a tap let through from here on acts on the server's view of both.
        followGate_.readBack(task);
        keepGate_.readBack(task);
        return;
    }
    for (const int tag : {kAddFavourite, kFollow, kUnfollow, kRemoveFavourite}) {
        if (task->hasTag(tag)) showActionReply(reply, tag);
    }
}

void BorrowingDetailsViewController::httpResponseFailure(NetWorkClient&,
                                                         const std::shared_ptr<kit::DataTask>& task,
                                                         const kit::Error& error) {
    // A load is settled entirely in this branch, so the follow and keep gates below see only other
    // tasks. As with a success, an overtaken load leaves the indicator and the refresh header
    // alone.
    if (task && task->hasTag(kLoadBid)) {
        if (!loadGate_.holds(task)) return;
        HUDManager::hiddenHUD();
        hiddenRefreshView();
        if (error.isCancellation()) {
            // Given up as the screen went away: shown nothing, asked again
            // when it comes back without its bid.
            loadCancelled_ = true;
            return;
        }
        showLoadFailure(kReplyLost, true);
        return;
    }
    HUDManager::hiddenHUD();
    // A follow or a keep whose answer never came may have been taken: the bid
    // tells where both stand.
    if (followGate_.lost(task) || keepGate_.lost(task)) loadBid();
}

// No task comes with this call, so it serves loads and actions alike. If an action finds no
// network while a load is still out, showLoadFailure stops at the load gate and leaves the label
// to that load.
void BorrowingDetailsViewController::networkError() {
    HUDManager::hiddenHUD();
    hiddenRefreshView();
    showErrorBanner(kNoNetwork);
    showLoadFailure(kNoNetwork, false);
}

// Makes a new object for each reply, so a header built from the previous one keeps its figures
// until the table reloads. "schedules" is read twice, as the text to display and as the number.
std::shared_ptr<Investment> BorrowingDetailsViewController::bidSummary(const kit::Value& reply) {
    auto bid = kit::make<Investment>();
    bid->title = displayText(reply["borrowTitle"]);
    bid->progressStr = displayText(reply["schedules"]);
    bid->progress = replyDouble(reply["schedules"]);
    bid->amount = replyDouble(reply["borrowAmount"]);
    bid->rate = replyDouble(reply["annualRate"]);
    bid->time = displayText(reply["period"]);
    bid->unitstr = displayText(reply["periodUnit"]);
    bid->repayTypeStr = displayText(reply["paymentMode"]);
    // This operation sends the amount still open under this name.
    bid->surplusMoney = replyDouble(reply["hasinvestAmount"]);
    return bid;
}

// Replaces the whole page state from one reply. The table must exist by now, as it is used here
// without a test. The reload comes last because row count, header and heights are read from
// tableArr and borrowModel, which have to be complete by then.
void BorrowingDetailsViewController::showBid(const kit::Value& reply) {
    loadFailure_.reset();
    loadCancelled_ = false;
    showLoadFailureLabel();
    // A load after the first one (a pull, a lost follow read back) shows the
    // bid anew, not the lists twice.
    tableArr.clear();
    imgpathArr.clear();
    investigateImgArr.clear();

    // The flag follows from the id: a reply with the id "58" gives 1, one that yields an empty
    // text gives 0. attentionBtnClick looks at the flag to choose between follow and unfollow, and
    // sends the id to unfollow.
    attentionId = displayText(reply["attentionId"]);
    attentionNum = attentionId.empty() ? 0 : 1;
    collectId = displayText(reply["attentionBidId"]);
    collectNum = collectId.empty() ? 0 : 1;

    paceNum = replyDouble(reply["schedules"]);
    bidIdSign = displayText(reply["bidIdSign"]);
    borrowModel = bidSummary(reply);

    // Has to be read before timeDown, which hands currentTime to the countdown together with the
    // end.
    currentTime = replyText(reply["currenttime"]);
    // The end is in milliseconds and formatDate takes seconds: 86400000 becomes 86400.0, midnight
    // in UTC, and is written as eight in the morning in GMT+8. A different zone here would shift
    // the countdown by whole hours.
    if (const auto end = remainMilliseconds(reply["remainTime"])) {
        // Written in the zone the countdown reads it in, whatever the device's.
        timeDown(kit::formatDate(*end / 1000.0, EndTimeCountdown::kPattern, kit::TimeZone::gmt8()));
    }

    borrowImgUrl = displayText(reply["imageFilename"]);
    borrowDetails = displayText(reply["borrowDetails"]);
    borrowerId = displayText(reply["bidUserIdSign"]);
    // Differs from borrowID only in case, yet the two are separate values. borrowID is the
    // opener's and serves the load and the share link; borrowId is the server's and serves the
    // tender, the records and the removal of a favourite.
    borrowId = displayText(reply["borrowid"]);
    noId = displayText(reply["no"]);
    // Unlike the fields above, a reply without a name leaves the earlier one standing.
    if (auto name = replyText(reply["borrowername"])) borrowername = *name;

    for (auto& name : fileNames(reply["bidAttachmentsList"])) imgpathArr.push_back(std::move(name));
    for (auto& name : fileNames(reply["bidInvestigationList"])) investigateImgArr.push_back(std::move(name));

    // The borrower page reads this list by position: name, sex, age, province, city, education
    // code, marital status. Each key adds an entry even when its text is empty, so the education
    // code stays at index 5, the second-last, where that page looks for it.
    borrowerInfoArr.clear();
    for (const char* key : {"borrowername", "borrowerSex", "borrowerAge", "borrowerRegistPlacePro",
                            "borrowerRegistPlaceCity", "borrowerEdu", "borrowerMaritalStatus"}) {
        borrowerInfoArr.push_back(displayText(reply[key]));
    }

    // The first title only fills the header's place, so that a row number indexes tableArr
    // directly. Five titles make four rows, 0 to 3.
    for (const char* title : {"", "借款人信息", "项目详情", "投标记录", ""}) tableArr.emplace_back(title);

    // Decided again with the fresh figures, since initView may have run before the bid was known.
    // A bid that turns out full loses the button, and the table takes over its space.
    if (bidIsFull()) {
        const kit::Size screen = mainScreenSize();
        borrowTableV->setFrame(kit::Rect(0, 0, screen.width, screen.height));
        if (investBtn) investBtn->hidden = true;
    } else if (investBtn) {
        investBtn->hidden = false;
    }
    keepPageStill();
    borrowTableV->reloadData();
}

// Runs after each shown bid, so on a later load the header may already be gone. A screen 480 high
// still scrolls, one 568 high does not.
void BorrowingDetailsViewController::keepPageStill() {
    // A drag over the bid asks for nothing: the pull only stands in for a bid
    // that never came. The taller screens hold the whole page without moving.
    if (auto header = kit::RefreshHeader::of(*borrowTableV)) header->removeFromSuperview();
    borrowTableV->scrollEnabled = mainScreenSize().height <= kSmallScreenHeight;
}

bool BorrowingDetailsViewController::bidIsFull() const {
    return borrowModel && borrowModel->isFullySubscribed();
}

// The old countdown is stopped first, or two would write to one label. On the first load no header
// cell exists yet, so dateLabel2 is not set; cellForRowAtIndexPath hands the label over once it
// makes the header. The page is passed weakly, so the countdown does not keep it alive.
void BorrowingDetailsViewController::timeDown(const std::string& endTime) {
    if (countdown) countdown->stop();
    EndTimeCountdown::Options options;
    options.offsetSeconds = kCountdownGrace;
    countdown = EndTimeCountdown::start(endTime, currentTime, dateLabel2,
                                        std::weak_ptr<const void>(sharedAs<BorrowingDetailsViewController>()),
                                        std::move(options));
}

int BorrowingDetailsViewController::numberOfRowsInSection(kit::TableView&, int) {
    // The last title has no row.
    return tableArr.empty() ? 0 : static_cast<int>(tableArr.size()) - 1;
}

std::shared_ptr<kit::TableViewCell> BorrowingDetailsViewController::cellForRowAtIndexPath(
    kit::TableView& table, const kit::IndexPath& indexPath) {
    if (indexPath.row == kHeaderRow) {
        // A fresh header every time, from the current summary.
        auto cell = kit::make<kit::TableViewCell>(kit::TableViewCellStyle::Default, std::string());
        cell->selectionStyle = kit::TableViewCellSelectionStyle::None;
        auto bid = borrowModel ? borrowModel : kit::make<Investment>();
        auto header = kit::make<BidDetailHeaderView>(bid, mainScreenSize().width);
        cell->contentView()->addSubview(header);
        // Each new header brings a new label. A running countdown must be pointed at it, or it
        // would go on writing to the label of a discarded header.
        dateLabel2 = header->dateLabel;
        if (countdown) countdown->setLabel(dateLabel2);
        return cell;
    }
    // Only the link rows share this identifier. The header cell is made with an empty one, so it
    // does not come back here with its subview in place of a link row.
    auto cell = table.dequeueReusableCell(kBidLinkCellIdentifier);
    if (!cell) {
        cell = kit::make<kit::TableViewCell>(kit::TableViewCellStyle::Default, kBidLinkCellIdentifier);
        cell->selectionStyle = kit::TableViewCellSelectionStyle::Gray;
        cell->accessoryType = kit::TableViewCellAccessoryType::DisclosureIndicator;
    }
    // A reused cell still holds the title of its former row, so the text is set every time, to an
    // empty one if the row has no title.
    const auto row = static_cast<std::size_t>(indexPath.row);
    cell->textLabel()->setText(row < tableArr.size() ? tableArr[row] : std::string());
    return cell;
}

// The header's height depends on whether the bid is full, so borrowModel must be replaced before
// the table reloads; otherwise a new header would get the old bid's height.
double BorrowingDetailsViewController::heightForRowAtIndexPath(kit::TableView&,
                                                               const kit::IndexPath& indexPath) {
    if (indexPath.row != kHeaderRow) return kLinkRowHeight;
    return bidIsFull() ? BidDetailHeaderView::kFullHeight : BidDetailHeaderView::kOpenHeight;
}

void BorrowingDetailsViewController::didSelectRowAtIndexPath(kit::TableView& table,
                                                             const kit::IndexPath& indexPath) {
    // Deselected before the push, so the row is not left highlighted when the person comes back.
    // The header row falls through to the default and opens nothing.
    table.deselectRowAtIndexPath(indexPath, true);
    switch (indexPath.row) {
        case kBorrowerRow:
            openBorrowerInformation();
            break;
        case kProjectRow:
            openProjectDetail();
            break;
        case kRecordsRow:
            openTenderRecords();
            break;
        default:
            break;
    }
}

// Does nothing outside a navigation controller. The page gets its own copies of the ids and facts,
// so a later load here does not change a page already open.
void BorrowingDetailsViewController::openBorrowerInformation() {
    auto navigation = navigationController();
    if (!navigation) return;
    auto page = kit::make<BorrowerInformationViewController>();
    page->borrowerID = borrowerId;
    page->borrowId = borrowId;
    page->paceNum = paceNum;
    page->borowerInfoArr = borrowerInfoArr;
    navigation->pushViewController(page, true);
}

void BorrowingDetailsViewController::openProjectDetail() {
    auto navigation = navigationController();
    if (!navigation) return;
    auto page = kit::make<ProjectDetailVC>();
    page->pledgeImgArr = imgpathArr;
    page->investigateImgArr = investigateImgArr;
    // The four spaces indent the first line. They are there even when the bid has no details, so
    // contentStr is never empty.
    page->contentStr = "    " + borrowDetails;
    navigation->pushViewController(page, true);
}

void BorrowingDetailsViewController::openTenderRecords() {
    auto navigation = navigationController();
    if (!navigation) return;
    auto page = kit::make<TenderRecordsViewController>();
    // The records page's borrowID takes the server's id, not this page's own borrowID.
    page->borrowID = borrowId;
    page->paceNum = paceNum;
    navigation->pushViewController(page, true);
}

// A null result means the prompt has already been asked for, so a caller only has to return and
// adds no message of its own.
std::shared_ptr<UserInfo> BorrowingDetailsViewController::userOrLoginPrompt() {
    auto user = currentUser();
    if (!user) ReLogin::outTheTimeRelogin(sharedAs<BorrowingDetailsViewController>());
    return user;
}

void BorrowingDetailsViewController::tenderBtnClick() {
    if (!currentUser()) {
        ReLogin::goLogin(sharedAs<BorrowingDetailsViewController>());
        return;
    }
    auto navigation = navigationController();
    if (!navigation) return;
    auto tender = kit::make<TenderOnceViewController>();
    tender->borrowId = borrowId;
    tender->noId = noId;
    navigation->pushViewController(tender, true);
}

void BorrowingDetailsViewController::viewWillAppear(bool animated) {
    BaseVC::viewWillAppear(animated);
    // When the person leaves during a load, viewWillDisappear cancels it, the failure handler sets
    // loadCancelled_, and coming back lands here. A bid already on the page is not asked for
    // again, and loadBid clears the mark.
    if (loadCancelled_ && tableArr.empty()) loadBid();
}

void BorrowingDetailsViewController::viewWillDisappear(bool animated) {
    BaseVC::viewWillDisappear(animated);
    // Runs whenever the page goes off screen, also when it pushes another. It tests requestClient
    // rather than calling client(), which would make a client just to cancel it.
    if (requestClient) requestClient->cancel();
}

// ---- Further actions

std::shared_ptr<kit::DataTask> BorrowingDetailsViewController::sendAction(const std::string& operation,
                                                                          kit::Parameters parameters,
                                                                          int tag) {
    // These two keys overwrite any the caller put in. The caller must give the returned task to
    // its gate, which is how a lost answer is recognised later.
    parameters["OPT"] = operation;
    parameters["body"] = "";
    return client().requestGet(kServicePath, std::move(parameters), tag);
}

void BorrowingDetailsViewController::attentionBtnClick(kit::Control& sender) {
    // Checked before the login prompt, so a tap while the gate is closed does nothing at all.
    // Without the check, two quick taps would both read the old attentionNum and send the same
    // request twice.
    if (!followGate_.isOpen()) return;
    // The tapped button is remembered because the reply arrives later and has to change its title.
    // A sender of another kind gives null, which showActionReply tests for.
    attBtn = std::dynamic_pointer_cast<kit::Button>(sender.sharedAs<kit::Object>());
    const auto user = userOrLoginPrompt();
    if (!user) return;
    // Following names the borrower and the user; unfollowing names the follow itself, by the id
    // that the load or the follow's own reply gave.
    if (attentionNum == 0) {
        followGate_.hold(
            sendAction("71", {{"bidUserIdSign", borrowerId}, {"id", user->userId.value_or("")}}, kFollow));
    } else {
        followGate_.hold(sendAction("150", {{"attentionId", attentionId}}, kUnfollow));
    }
}

// Follows the pattern of attentionBtnClick with a gate of its own, so a follow and a keep can be
// out together. Adding sends the bid's signed id, removing its plain one; collectId is not sent.
void BorrowingDetailsViewController::collectBtnClick(kit::Control&) {
    if (!keepGate_.isOpen()) return;
    const auto user = userOrLoginPrompt();
    if (!user) return;
    if (collectNum != 0) {
        // The id the server gave the bid, not the opener's.
        keepGate_.hold(sendAction("153", {{"bidId", borrowId}, {"userId", user->userId.value_or("")}},
                                  kRemoveFavourite));
    } else {
        keepGate_.hold(
            sendAction("72", {{"bidIdSign", bidIdSign}, {"id", user->userId.value_or("")}}, kAddFavourite));
    }
}

// Runs only for accepted replies: flags, titles and pictures change after the server has agreed,
// not at the tap. The buttons may be null, and the flags are then updated all the same.
void BorrowingDetailsViewController::showActionReply(const kit::Value& reply, int tag) {
    showSuccessBanner(replyMessage(reply));
    switch (tag) {
        case kAddFavourite: {
            // No id, no favourite: the next tap adds it again.
            const std::string id = displayText(reply["attentionBidId"]);
            if (id.empty()) break;
            collectNum = 1;
            collectId = id;
            if (collectBtn) collectBtn->setImage(kit::Image::named("collection"), kit::ControlState::Normal);
            break;
        }
        case kFollow: {
            const std::string id = displayText(reply["attentionId"]);
            // Without an id the follow could not be undone, since unfollowing sends it; the flag
            // stays 0 and the title stays as it was.
            if (id.empty()) break;
            attentionNum = 1;
            attentionId = id;
            if (attBtn) attBtn->setTitle("取消关注", kit::ControlState::Normal);
            break;
        }
        case kUnfollow:
            // attentionId keeps its old value. That does no harm, as the next tap reads the flag
            // first, and a new follow brings a new id.
            attentionNum = 0;
            if (attBtn) attBtn->setTitle("+关注", kit::ControlState::Normal);
            break;
        case kRemoveFavourite:
            collectNum = 0;
            if (collectBtn)
                collectBtn->setImage(kit::Image::named("no_collection"), kit::ControlState::Normal);
            break;
        default:
            break;
    }
}

// The link combines the server's base address, the opener's bid id and the sharing user's name.
// For bid 12 and a user "a&b" it ends in "/app/shareBid?bidId=12&recommend=a%26b"; unescaped, the
// "&" would cut the name short.
void BorrowingDetailsViewController::shareClick() {
    const auto user = userOrLoginPrompt();
    if (!user) return;
    const auto picture = kit::ShareImage::withURL(imageAddress(borrowImgUrl));
    // The opener's bid id, not the one the reply gave. A name may hold "&",
    // "#" or Chinese characters: each value is escaped so the link keeps its form.
    const std::string link = serverBaseAddress() + kShareBidPath + kit::percentEscape(borrowID) +
                             kShareRecommend + kit::percentEscape(user->userName.value_or(""));
    const std::string text = titleLabel ? titleLabel->text() : std::string();

    kit::ShareContent content;
    content.text = text;
    content.defaultText = "默认分享内容，没内容时显示";
    content.image = picture;
    content.title = kShareBidTitle;
    content.url = link;
    content.description = "这是一条测试信息";
    content.mediaType = kit::ShareMediaType::News;
    // One variant is copied into both WeChat targets, so it must be filled completely before the
    // two assignments.
    kit::ShareVariant weChat;
    weChat.text = text;
    weChat.title = kShareBidTitle;
    weChat.url = link;
    weChat.thumbImage = picture;
    content.weChatSession = weChat;
    content.weChatTimeline = weChat;
    // The callback captures nothing of the page, so it can still run after the page has gone.
    // Results other than a failure pass without a word.
    kit::ShareKit::shared().showShareActionSheet(
        nullptr, {}, std::move(content), true, [](const kit::ShareResult& result) {
            if (result.state != kit::ShareState::Failure) return;
            showErrorBanner(result.error ? result.error->message : std::string());
        });
}

void BorrowingDetailsViewController::MailBtnClick() {
    if (!userOrLoginPrompt()) return;
    auto navigation = navigationController();
    if (!navigation) return;
    auto letter = kit::make<SendMessageViewController>();
    // The names differ between the pages: borrowerid receives the signed user id kept here as
    // borrowerId.
    letter->borrowName = borrowername;
    letter->borrowerid = borrowerId;
    navigation->pushViewController(letter, true);
}

void BorrowingDetailsViewController::ReportBtnClick() {
    const auto user = userOrLoginPrompt();
    if (!user) return;
    auto navigation = navigationController();
    if (!navigation) return;
    auto report = kit::make<ReportViewController>();
    report->bidIdSign = bidIdSign;
    report->borrowName = borrowername;
    report->bidUserIdSign = borrowerId;
    report->reportName = user->userName.value_or("");
    navigation->pushViewController(report, true);
}

void BorrowingDetailsViewController::CalculateBtnClick() {}

void BorrowingDetailsViewController::headBtnClick(kit::Control&) {
    auto navigation = navigationController();
    if (!navigation) return;
    auto page = kit::make<BorrowerInformationViewController>();
    page->borrowerID = borrowerId;
    page->borrowId = borrowId;
    page->paceNum = paceNum;
    navigation->pushViewController(page, true);
}

// The bill and material lists belong to the account and the borrowing, whose
// screens open bid details themselves: the application makes them.
void BorrowingDetailsViewController::postInfoClick() {
    pushFromFactory([](const ScreenFactory& screens) { return screens.makeAuditMaterials(); });
}

void BorrowingDetailsViewController::finaBillClick() {
    pushFromFactory([](const ScreenFactory& screens) { return screens.makeLenderBills(); });
}

void BorrowingDetailsViewController::seeBillClick() {
    pushFromFactory([](const ScreenFactory& screens) { return screens.makeBorrowerBills(0); });
}

// The screen is made only once a navigation controller is found, and the factory is looked up at
// the tap, so it must be installed by then.
void BorrowingDetailsViewController::pushFromFactory(const FactoryScreen& make) {
    if (auto navigation = navigationController())
        navigation->pushViewController(make(ScreenFactory::installed()), true);
}

void BorrowingDetailsViewController::LookBtnClick(kit::Control& sender) {
    // The button's tag less kPictureTag is the picture's index. On a view 320 wide the frame is
    // 300 wide and starts at 10.
    const double width = view()->bounds().width();
    showOverlay(scrollPanel, imgpathArr, sender.tag - kPictureTag, kit::Rect(10, 80, width - 20, 370),
                &BorrowingDetailsViewController::tapClick);
}

void BorrowingDetailsViewController::lookattachmentImage(kit::Control& sender) {
    const double width = mainScreenSize().width;
    // Uses the same panel as LookBtnClick, so tapClick closes both. Only the frame differs: on a
    // screen 320 wide it is 280 by 200, starting at 20.
    showOverlay(scrollPanel, imgpathArr, sender.tag - kPictureTag, kit::Rect(20, 80, width - 40, 200),
                &BorrowingDetailsViewController::tapClick);
}

void BorrowingDetailsViewController::lookInvestigationImage(kit::Control& sender) {
    const double width = mainScreenSize().width;
    showOverlay(investigationPanel, investigateImgArr, sender.tag - kPictureTag,
                kit::Rect(10, 80, width - 40, 370), &BorrowingDetailsViewController::tapClickInvestigation);
}

void BorrowingDetailsViewController::showOverlay(std::shared_ptr<kit::View>& panel,
                                                 const std::vector<std::string>& names, int index,
                                                 const kit::Rect& frame,
                                                 void (BorrowingDetailsViewController::*close)()) {
    // The panel comes by reference, so the caller's own member is filled on first use and found
    // again next time.
    if (!panel) {
        panel = kit::make<kit::View>(view()->bounds());
        panel->backgroundColor = kit::Color::lightGrayColor();
        panel->alpha = 0;
    }
    // The sign is tested before the cast, since -1 as a size_t would be a huge number. With three
    // names the indexes 0 to 2 pass; for others the panel is left as it was and no picture is
    // added.
    if (index < 0 || static_cast<std::size_t>(index) >= names.size()) return;
    // Earlier pictures stay in the panel, under the new one.
    auto picture = kit::make<kit::ImageView>(frame);
    kit::ImageLoader::setImage(*picture, imageAddress(names[static_cast<std::size_t>(index)]));
    // Needed for the tap to reach the picture, as the recognizer that closes the panel sits on the
    // picture and not on the panel.
    picture->userInteractionEnabled = true;
    picture->addGestureRecognizer(
        kit::make<kit::TapGestureRecognizer>(sharedAs<BorrowingDetailsViewController>(), close));
    panel->addSubview(picture);
    if (panel->superview()) panel->superview()->bringSubviewToFront(panel.get());
    panel->alpha = 1;
    view()->addSubview(panel);
}

// Takes the panel off the page but keeps it in scrollPanel with its pictures, ready for the next
// showOverlay.
void BorrowingDetailsViewController::tapClick() {
    if (scrollPanel) scrollPanel->removeFromSuperview();
}

void BorrowingDetailsViewController::tapClickInvestigation() {
    if (investigationPanel) investigationPanel->removeFromSuperview();
}

void BorrowingDetailsViewController::showAttach(int index) {
    openBrowser(imgpathArr, attachScroller, index);
}

void BorrowingDetailsViewController::showInvestigate(int index) {
    openBrowser(investigateImgArr, investigationScroller, index);
}

void BorrowingDetailsViewController::openBrowser(const std::vector<std::string>& names,
                                                 const std::weak_ptr<kit::View>& scroller, int index) {
    // The strip is held weakly and may be gone; the photos are then shown without a source view.
    const auto strip = scroller.lock();
    std::vector<kit::PhotoBrowser::Photo> photos;
    // Every name gives exactly one photo, so an index into names is also one into the browser. The
    // tags follow the same rule as the picture buttons: kPictureTag plus the index.
    for (std::size_t i = 0; i < names.size(); ++i) {
        kit::PhotoBrowser::Photo photo;
        photo.url = imageAddress(names[i]);
        if (strip) photo.sourceView = strip->viewWithTag(kPictureTag + static_cast<int>(i));
        photos.push_back(std::move(photo));
    }
    auto browser = kit::make<kit::PhotoBrowser>();
    browser->setPhotos(std::move(photos));
    browser->setCurrentPhotoIndex(index);
    browser->show();
}

std::string BorrowingDetailsViewController::filterHTML(const std::string& html) {
    // The mw:: is essential: without it the name would find this method itself, and the call would
    // recurse without end.
    return mw::filterHTML(html);
}

void BorrowingDetailsViewController::initNavigationBar() {
    setTitle("标的详情");
    const auto self = sharedAs<BorrowingDetailsViewController>();
    auto back = kit::make<kit::BarButtonItem>(kit::Image::named("nav_back"), kit::BarButtonItemStyle::Done);
    back->tintColor = kit::Color::whiteColor();
    back->setTargetAction(self, &BorrowingDetailsViewController::backClick);
    navigationItem()->setLeftBarButtonItem(back);
    // Made and never placed in the bar.
    shareItem = kit::make<kit::BarButtonItem>(kit::Image::named("nav_share"), kit::BarButtonItemStyle::Done);
    shareItem->tintColor = kit::Color::whiteColor();
    shareItem->setTargetAction(self, &BorrowingDetailsViewController::shareClick);
}

void BorrowingDetailsViewController::backClick() {
    // Cancelled before the pop, so a load still out ends as a cancellation and not as a failure
    // shown on a page that is leaving.
    if (requestClient) requestClient->cancel();
    hidesBottomBarWhenPushed = false;
    if (auto navigation = navigationController()) navigation->popViewController(true);
}

}  // namespace mw
