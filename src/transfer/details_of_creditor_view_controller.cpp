/*
 * Loads one creditor-right transfer by creditorId and shows it as a scrolling page with a
 * countdown, a three-section table and a bid button fixed below. showDetail copies the reply into
 * fields, and the table cells, the fold-out snapshot and the pushed pages read those fields later.
 * All requests go through send on one client and are told apart by tag when the reply comes. Three
 * gates hold the load, the follow and the keep requests, and a tap on follow or keep leaves the
 * flags alone until its reply arrives.
 */
#include "transfer/details_of_creditor_view_controller.h"

#include "kit/foundation/encoding.h"
#include "kit/foundation/format.h"
#include "kit/foundation/text.h"
#include "kit/ui/application.h"
#include "kit/ui/bar_button_item.h"
#include "kit/ui/image.h"
#include "kit/ui/navigation_controller.h"
#include "kit/ui/navigation_item.h"
#include "kit/widgets/image_loader.h"
#include "kit/widgets/share_kit.h"
#include "messages/send_message_view_controller.h"
#include "net/reply.h"
#include "net/server_settings.h"
#include "screen/banners.h"
#include "screen/color_tools.h"
#include "screen/framed_form_look.h"
#include "screen/image_address.h"
#include "screen/main_screen.h"
#include "screen/re_login.h"
#include "screen/theme.h"
#include "screen/ui_init_method.h"
#include "transfer/auction_record_view_controller.h"
#include "transfer/auction_view_controller.h"
#include "transfer/borrower_info_view_controller.h"
#include "transfer/creditor_details_cell.h"
#include "transfer/report_two_view_controller.h"
#include "transfer/transfer_snapshot_view_controller.h"
#include "user/current_user.h"

namespace mw {

namespace {

constexpr const char* kUserCellIdentifier = "cellid";
constexpr const char* kLinkCellIdentifier = "cellid2";
constexpr double kUserRowHeight = CreditorDetailsCell::kHeight;
constexpr double kLinkRowHeight = 35;
constexpr double kCreditorSectionGap = 5;
// The end time leads "remainTime": "yyyy-MM-dd HH:mm:ss".
constexpr std::size_t kEndTimeLength = 19;

// The share of a transfer.
constexpr const char* kDebtShareText = "halvex 7.1.2澜石汇通 债权标详情";
constexpr const char* kDebtShareTitle = "halvex 7.1.2澜石汇通 债权标";
constexpr const char* kDebtShareDescription = "债权详情";

std::string statusText(int status) {
    switch (status) {
        case 1:
            return "竞拍中";
        case 2:
            return "等待认购";
        case 3:
            return "已成功";
        default:
            return "等待确认";
    }
}

// Returned without a parent, so the caller must add it. The tag is what viewWithTag later finds it
// by, and with interaction off a touch on the arrow goes to the row behind it.
std::shared_ptr<kit::Button> arrowButton(const kit::Rect& frame, int tag) {
    auto arrow = UIInitButton(frame, ButtonLook{});
    arrow->tag = tag;
    arrow->userInteractionEnabled = false;
    return arrow;
}

}  // namespace

DetailsOfCreditorViewController::~DetailsOfCreditorViewController() {
    if (countdown) countdown->stop();
}

void DetailsOfCreditorViewController::viewDidLoad() {
    PlainViewController::viewDidLoad();
    // Sends the load, whose answer always comes after the views exist.
    initData();
    initView();
}

// Asks again when no detail has been shown and none is on its way, as after a failed load. Once a
// detail is up, coming back from a pushed page leaves it as it is.
void DetailsOfCreditorViewController::viewWillAppear(bool animated) {
    PlainViewController::viewWillAppear(animated);
    // The first showing finds the load of viewDidLoad still out.
    if (!detailShown_ && loadGate_.isOpen()) requestDetail();
}

// Runs also when another page is pushed on top, and cancels what this screen's client still has
// out. The member is tested instead of calling client(), which would create a client only to
// cancel it.
void DetailsOfCreditorViewController::viewWillDisappear(bool animated) {
    PlainViewController::viewWillDisappear(animated);
    if (requestClient) requestClient->cancel();
}

// Made on first use because the delegate needs sharedAs, and so an object that a shared pointer
// already owns, which a constructor cannot offer. The delegate is weak since the screen owns the
// client; a strong one would keep both alive.
NetWorkClient& DetailsOfCreditorViewController::client() {
    if (!requestClient) {
        requestClient = kit::make<NetWorkClient>();
        requestClient->delegate =
            std::weak_ptr<HTTPClientDelegate>(sharedAs<DetailsOfCreditorViewController>());
    }
    return *requestClient;
}

// Every request of the screen passes here, to one path. The OPT parameter differs from one
// operation to the next for the server, while the tag lets httpResponseSuccess tell which request
// was answered.
std::shared_ptr<kit::DataTask> DetailsOfCreditorViewController::send(kit::Parameters parameters, int tag) {
    parameters["body"] = "";
    return client().requestGet(kServicePath, std::move(parameters), tag);
}

void DetailsOfCreditorViewController::initData() {
    outTimeNum = 0;
    attentionNum = 0;
    collectNum = 0;
    // The order matters: linkCell takes the title at section - 1, so the first title belongs to
    // section 1 and the second to section 2. The size also sets the section count, so this must be
    // filled before the table asks for its rows.
    tableArr = {"转让标详情", "竞拍记录"};
    requestDetail();
}

// creditorId must be set before the view loads. userId is added only for a signed-in user, so the
// detail can be asked for without one. The task goes to loadGate_, which viewWillAppear checks to
// avoid a second load beside one still out.
void DetailsOfCreditorViewController::requestDetail() {
    kit::Parameters parameters{{"OPT", "31"}, {"id", creditorId}};
    const auto user = currentUser();
    if (user) parameters["userId"] = user->userId.value_or("");
    loadGate_.hold(send(std::move(parameters), kLoadDetail));
}

void DetailsOfCreditorViewController::initNavigationBar() {
    setTitle("转让详情");
    if (auto navigation = navigationController()) dressAccountBar(*navigation->navigationBar());
    auto back = kit::make<kit::BarButtonItem>(kit::Image::named("nav_back"), kit::BarButtonItemStyle::Done);
    back->tintColor = kit::Color::whiteColor();
    back->setTargetAction(sharedAs<DetailsOfCreditorViewController>(),
                          &DetailsOfCreditorViewController::backClick);
    navigationItem()->setLeftBarButtonItem(back);
}

// Builds the views at fixed positions inside one scroll view, without data until showDetail runs.
// The bid bar goes on the page's own view instead, so it stays put while the rest scrolls. The
// screen serves as delegate and data source through weak pointers, since it owns the views that
// call it.
void DetailsOfCreditorViewController::initView() {
    initNavigationBar();
    const auto self = sharedAs<DetailsOfCreditorViewController>();
    const double width = mainScreenSize().width;
    const kit::Rect bounds = view()->bounds();
    view()->backgroundColor = kPageBackground;

    scrollView = kit::make<kit::ScrollView>(kit::Rect(0, 0, bounds.width(), 950));
    scrollView->setContentSize(kit::Size{bounds.width(), 1000});
    scrollView->backgroundColor = kPageBackground;
    scrollView->showsHorizontalScrollIndicator = false;
    scrollView->showsVerticalScrollIndicator = false;
    scrollView->setDelegate(std::weak_ptr<kit::TableViewDelegate>(self));
    view()->addSubview(scrollView);

    titleLabel = UIInitLabel(kit::Rect(50, 5, width - 90, 32),
                             LabelLook{.font = kit::Font::boldSystemFont(16), .textColor = kFigureBlue},
                             std::nullopt, scrollView.get());
    titleLabel->adjustsFontSizeToFitWidth = true;
    numberLabel = UIInitLabel(kit::Rect(5, 10, 42, 25),
                              LabelLook{.font = kit::Font::systemFont(13),
                                        .textColor = kit::Color::grayColor(),
                                        .alignment = kit::TextAlignment::Right},
                              std::nullopt, scrollView.get());
    numberLabel->adjustsFontSizeToFitWidth = true;

    collectBtn = kit::Button::withType(kit::ButtonType::Custom);
    collectBtn->setFrame(kit::Rect(width - 30, 10, 20, 20));
    collectBtn->setImage(kit::Image::named("no_collection"), kit::ControlState::Normal);
    collectBtn->addTarget(self, &DetailsOfCreditorViewController::collectBtnClick,
                          kit::ControlEvent::TouchUpInside);
    scrollView->addSubview(collectBtn);

    const auto caption = [&](const char* text, double x, double y) {
        UIInitLabel(kit::Rect(x, y, 100, 30), LabelLook{.font = kit::Font::boldSystemFont(13)},
                    std::string(text), scrollView.get());
    };
    // Figures are 20 high and captions 30, so each pair is offset to share a line: the first
    // caption at y 30 has its middle at 45, and so has its figure at y 35. A figure starts 60
    // points to the right of its caption's left edge.
    const auto amount = [&](double x, double y) {
        return UIInitLabel(
            kit::Rect(x, y, 100, 20),
            LabelLook{.font = kit::Font::boldSystemFont(12), .textColor = kit::Color::grayColor()},
            std::nullopt, scrollView.get());
    };
    caption("待收本金:", 15, 30);
    caption("拍卖底价:", 155, 30);
    caption("目前拍价:", 15, 50);
    principalLabel = amount(75, 35);
    basePriceLabel = amount(215, 35);
    maxPriceLabel = amount(75, 54);

    timeBox = UIInitView(scrollView, kBorrowRed, kit::Rect(10, 80, 110, 30));
    clockImage = kit::make<kit::ImageView>(kit::Image::named("clock_big"));
    clockImage->setFrame(kit::Rect(20, 85, 22, 22));
    scrollView->addSubview(clockImage);
    timeCaption =
        UIInitLabel(kit::Rect(50, 80, 110, 30),
                    LabelLook{.font = kit::Font::boldSystemFont(14), .textColor = kit::Color::whiteColor()},
                    std::string("剩余时间"), scrollView.get());
    timeLabel = UIInitLabel(kit::Rect(120, 80, width - 130, 30),
                            LabelLook{.font = kit::Font::boldSystemFont(14),
                                      .textColor = kBorrowRed,
                                      .alignment = kit::TextAlignment::Center},
                            std::nullopt, scrollView.get());
    timeLabel->backgroundColor = kit::Color::whiteColor();

    reasonView = kit::make<kit::TextView>(kit::Rect(0, 120, width, 50));
    reasonView->textColor = kit::Color::lightGrayColor();
    reasonView->font = kit::Font::boldSystemFont(12);
    reasonView->textAlignment = kit::TextAlignment::Center;
    reasonView->backgroundColor = kit::Color::whiteColor();
    reasonView->userInteractionEnabled = false;
    scrollView->addSubview(reasonView);

    listView = kit::make<kit::FoldingTableView>(kit::Rect(0, 180, width, 840), kit::TableViewStyle::Grouped);
    listView->backgroundColor = kPageBackground;
    listView->setDataSource(std::weak_ptr<kit::TableViewDataSource>(self));
    listView->setDelegate(std::weak_ptr<kit::TableViewDelegate>(self));
    scrollView->addSubview(listView);

    bottomBar = UIInitView(view(), kit::Color::whiteColor(),
                           kit::Rect(0, bounds.height() - kBarHeight, width, kBarHeight));
    // Built before the container sizes the page: the bar keeps to its bottom,
    // where a finger reaches it, not to the height it was built for.
    bottomBar->autoresizingMask = kit::AutoresizingMask::FlexibleTopMargin;
    auctionBtn = kit::Button::withType(kit::ButtonType::Custom);
    auctionBtn->setFrame(kit::Rect(0, 0, width, kBarHeight));
    auctionBtn->backgroundColor = kBorrowGreen;
    auctionBtn->setTitle(std::string("我要竞拍"), kit::ControlState::Normal);
    auctionBtn->setTitleColor(kit::Color::whiteColor(), kit::ControlState::Highlighted);
    auctionBtn->titleLabel()->setFont(arialBold(18));
    auctionBtn->addTarget(self, &DetailsOfCreditorViewController::auctionBtnClick,
                          kit::ControlEvent::TouchUpInside);
    bottomBar->addSubview(auctionBtn);
}

// ---- Replies

void DetailsOfCreditorViewController::startRequest() {}

// A refused reply shows the server's message and ends here, so detailShown_ stays as it was and a
// refused first load can be asked for again on the next appearance. After a good detail the follow
// and keep gates are told of the task only once showDetail has refreshed the flags, so a tap that
// gets through next acts on the new state.
void DetailsOfCreditorViewController::httpResponseSuccess(NetWorkClient&,
                                                          const std::shared_ptr<kit::DataTask>& task,
                                                          const kit::Json& json) {
    if (!task) return;
    const kit::Value reply(json);
    if (!isSuccess(reply)) {
        showErrorBanner(replyMessage(reply));
        return;
    }
    if (task->hasTag(kLoadDetail)) {
        detailShown_ = true;
        showDetail(reply);
        followGate_.readBack(task);
        keepGate_.readBack(task);
        return;
    }
    for (const int tag : {kAddFavourite, kFollow, kUnfollow, kRemoveFavourite}) {
        if (task->hasTag(tag)) showActionReply(reply, tag);
    }
}

// A failed load is not repeated from here, since loadGate_ is not consulted; viewWillAppear covers
// that case. Each follow or keep task is held by just one gate, so stopping at the first that
// reports it lost misses nothing.
void DetailsOfCreditorViewController::httpResponseFailure(NetWorkClient&,
                                                          const std::shared_ptr<kit::DataTask>& task,
                                                          const kit::Error&) {
    // Nothing shown. A follow or a keep whose answer never came may have been
    // taken: a detail asked after it tells where both stand.
    if (followGate_.lost(task) || keepGate_.lost(task)) requestDetail();
}

void DetailsOfCreditorViewController::networkError() {
    showErrorBanner("无可用网络");
}

// Labels on the scroll view are written at once; the rest goes into fields for the table, the
// snapshot and the pushed pages. It can run more than once, after a lost follow or keep, so each
// run has to set both the yes and the no case.
void DetailsOfCreditorViewController::showDetail(const kit::Value& reply) {
    titleLabel->setText(displayText(reply["creditorTitle"]));
    // Only an end time given as text starts the countdown; without one the
    // block and the bar stay as built. A text too short to be a time reads
    // as no time left.
    const kit::Value remainTime = reply["remainTime"];
    // Only the first 19 characters count: a time followed by .0 is 21 long and loses those last
    // two.
    if (remainTime.isString())
        timeDown(std::string(kit::text::utf8Prefix(remainTime.json()->get<std::string>(), kEndTimeLength)));
    statusStr = statusText(replyInt(reply["creditorStatus"]));

    // A missing or null record id is no record: not followed, not kept. A
    // detail read again after a lost follow or keep may say either.
    const std::string follow = displayText(reply["attentionId"]);
    // When the reply names no record the old id stays in attentionId, but with the flag at 0
    // attentionBtnClick does not send it. The favourite below works the same way with collectNum
    // and collectId.
    attentionNum = follow.empty() ? 0 : 1;
    if (!follow.empty()) attentionId = follow;
    const std::string favourite = displayText(reply["attentionDebtId"]);
    collectNum = favourite.empty() ? 0 : 1;
    if (!favourite.empty()) collectId = favourite;
    collectBtn->setImage(kit::Image::named(collectNum != 0 ? "collection" : "no_collection"),
                         kit::ControlState::Normal);

    principalLabel->setText("¥ " + displayText(reply["principal"]));
    basePriceLabel->setText("¥ " + displayText(reply["auctionBasePrice"]));
    maxPriceLabel->setText("¥ " + displayText(reply["maxOfferPrice"]));
    debtNo = displayText(reply["debtNo"]);
    numberLabel->setText(debtNo);
    reasonView->setText(displayText(reply["creditorReason"]));

    borrowerId = displayText(reply["borrowerId"]);
    borrowerheadImg = displayText(reply["borrowerheadImg"]);
    borrowername = displayText(reply["borrowername"]);
    borrowid = displayText(reply["sign"]);
    creditRating = replyText(reply["creditRating"]).value_or("no");
    BorrowsucceedStr = displayText(reply["borrowSuccessNum"]);
    BorrowfailStr = displayText(reply["borrowFailureNum"]);
    repaymentnormalStr = displayText(reply["repaymentNormalNum"]);
    repaymentabnormalStr = displayText(reply["repaymentOverdueNum"]);
    VipStr = displayText(reply["vipStatus"]);
    debtUserIdSign = displayText(reply["debtUserIdSign"]);

    // Ready-made texts for openSnapshot, with the sign joined on here: an apr of 12 becomes 12%. A
    // detail read again without a receiveTime leaves timeStr as it was.
    borrowingStr = "¥" + displayText(reply["amount"]);
    principalStr = "¥" + displayText(reply["corpus"]);
    YearRateStr = displayText(reply["apr"]) + "%";
    interestStr = "¥" + displayText(reply["receiveMoney"]);
    receivedStr = "¥" + displayText(reply["hasReceiveMoney"]);
    remainingStr = "¥" + displayText(reply["remainReceiveMoney"]);
    collectedStr = "¥" + displayText(reply["receiveCorpus"]);
    isoverdue = kit::boolValue(reply["hasOverdue"]);
    if (const auto time = replyText(reply["receiveTime"])) timeStr = *time;

    // Comes last because userCell reads the fields set above when the table rebuilds its rows.
    listView->reloadData();
}

// Moves the flags once the server has agreed. Adding a favourite or following counts only if the
// reply brings the record id, because the later removal has to send that id; without it the flag
// and the button stay. The undo cases leave the old id in place, as it is not sent while the flag
// is 0.
void DetailsOfCreditorViewController::showActionReply(const kit::Value& reply, int tag) {
    showSuccessBanner(replyMessage(reply));
    switch (tag) {
        case kAddFavourite: {
            const std::string id = displayText(reply["attentionDebtId"]);
            if (id.empty()) break;
            collectNum = 1;
            collectId = id;
            collectBtn->setImage(kit::Image::named("collection"), kit::ControlState::Normal);
            break;
        }
        case kFollow: {
            const std::string id = displayText(reply["attentionId"]);
            if (id.empty()) break;
            attentionNum = 1;
            attentionId = id;
            if (attBtn) attBtn->setTitle(std::string("取消关注"), kit::ControlState::Normal);
            break;
        }
        case kUnfollow:
            attentionNum = 0;
            if (attBtn) attBtn->setTitle(std::string("+关注"), kit::ControlState::Normal);
            break;
        case kRemoveFavourite:
            collectNum = 0;
            collectBtn->setImage(kit::Image::named("no_collection"), kit::ControlState::Normal);
            break;
        default:
            break;
    }
}

// ---- Countdown

void DetailsOfCreditorViewController::timeDown(const std::string& endTime) {
    // A detail can be read again, and two running countdowns would both write to timeLabel.
    if (countdown) countdown->stop();
    const std::weak_ptr<DetailsOfCreditorViewController> weak = sharedAs<DetailsOfCreditorViewController>();
    EndTimeCountdown::Options options;
    // The callback holds the screen weakly: the screen owns the countdown, which is given the
    // callback, and a strong pointer would close that ring and keep the destructor from ever
    // running.
    options.onExpired = [weak] {
        if (auto screen = weak.lock()) screen->timeRanOut();
    };
    countdown = EndTimeCountdown::start(endTime, std::nullopt, timeLabel, std::weak_ptr<const void>(weak),
                                        std::move(options));
}

// Closes the gap left by the time block: the reason text and the list both move up 40 points, from
// 120 to 80 and from 180 to 140. With the bar goes the bid button, and outTimeNum at 1 is what the
// borrower and auction record pages receive from now on. Nothing here puts the removed views back.
void DetailsOfCreditorViewController::timeRanOut() {
    const double width = mainScreenSize().width;
    timeLabel->removeFromSuperview();
    clockImage->removeFromSuperview();
    timeBox->removeFromSuperview();
    timeCaption->removeFromSuperview();
    reasonView->setFrame(kit::Rect(0, 80, width, 50));
    listView->setFrame(kit::Rect(0, 140, width, 800));
    outTimeNum = 1;
    bottomBar->removeFromSuperview();
}

// ---- Table

int DetailsOfCreditorViewController::numberOfSectionsInTableView(kit::TableView&) {
    return static_cast<int>(tableArr.size()) + 1;
}

int DetailsOfCreditorViewController::numberOfRowsInSection(kit::TableView&, int) {
    return 1;
}

double DetailsOfCreditorViewController::heightForRowAtIndexPath(kit::TableView&,
                                                                const kit::IndexPath& indexPath) {
    return indexPath.section == kUserSection ? kUserRowHeight : kLinkRowHeight;
}

double DetailsOfCreditorViewController::heightForHeaderInSection(kit::TableView&, int) {
    // Header and footer add up, so neighbouring rows stand 5 + 5 = 10 points apart.
    return kCreditorSectionGap;
}

double DetailsOfCreditorViewController::heightForFooterInSection(kit::TableView&, int) {
    return kCreditorSectionGap;
}

std::shared_ptr<kit::TableViewCell> DetailsOfCreditorViewController::cellForRowAtIndexPath(
    kit::TableView& table, const kit::IndexPath& indexPath) {
    return indexPath.section == kUserSection ? userCell(table) : linkCell(table, indexPath.section);
}

// Targets and the arrow are added only when the cell is made, since a reused cell already has them
// and adding again would stack a second arrow. What depends on the record is written on every
// call.
std::shared_ptr<kit::TableViewCell> DetailsOfCreditorViewController::userCell(kit::TableView& table) {
    auto cell =
        std::dynamic_pointer_cast<CreditorDetailsCell>(table.dequeueReusableCell(kUserCellIdentifier));
    if (!cell) {
        cell = kit::make<CreditorDetailsCell>(kit::TableViewCellStyle::Default, kUserCellIdentifier);
        cell->selectionStyle = kit::TableViewCellSelectionStyle::None;
        const auto self = sharedAs<DetailsOfCreditorViewController>();
        cell->attentionBtn->addTarget(self, &DetailsOfCreditorViewController::attentionBtnClick,
                                      kit::ControlEvent::TouchUpInside);
        cell->ReportBtn->addTarget(self, &DetailsOfCreditorViewController::ReportBtnClick,
                                   kit::ControlEvent::TouchUpInside);
        cell->MailBtn->addTarget(self, &DetailsOfCreditorViewController::MailBtnClick,
                                 kit::ControlEvent::TouchUpInside);
        auto arrow = arrowButton(kit::Rect(mainScreenSize().width - 30, 35, 25, 20), kUserArrowTag);
        arrow->setImage(kit::Image::named("cell_more_btn"), kit::ControlState::Normal);
        cell->addSubview(arrow);
    }
    // No placeholder while a picture loads.
    if (!borrowerheadImg.empty())
        kit::ImageLoader::setImage(*cell->HeadimgView, imageAddress(borrowerheadImg));
    cell->vipView->image = kit::Image::named(VipStr == "1" ? "member_vip" : "member_no_vip");
    if (attentionNum != 0) {
        cell->attentionBtn->setTitle(std::string("取消关注"), kit::ControlState::Normal);
    } else if (cell->attentionBtn->titleForState(kit::ControlState::Normal) == "取消关注") {
        // Read again after a lost unfollow: as an unfollow leaves it.
        cell->attentionBtn->setTitle(std::string("+关注"), kit::ControlState::Normal);
    }
    // Only the start of the name is shown: Wang becomes W***. The full name stays in borrowername
    // for the pages that need it.
    cell->NameLabel->setText(kit::text::substring16(borrowername, 0, 1) + "***");
    cell->BorrowsucceedLabel->setText(BorrowsucceedStr);
    cell->BorrowfailLabel->setText(BorrowfailStr);
    cell->repaymentnormalLabel->setText(repaymentnormalStr);
    cell->repaymentabnormalLabel->setText(repaymentabnormalStr);
    if (!creditRating.empty()) kit::ImageLoader::setImage(*cell->LevelimgView, imageAddress(creditRating));
    cell->ReportBtn->setImage(kit::Image::named("loan_report"), kit::ControlState::Normal);
    cell->MailBtn->setImage(kit::Image::named("Loan_mail"), kit::ControlState::Normal);
    return cell;
}

// Looks first for the row already on screen, then in the reuse pool, and makes a cell last. A row
// found on screen keeps its arrow, and with it the arrow's selected state.
std::shared_ptr<kit::TableViewCell> DetailsOfCreditorViewController::linkCell(kit::TableView& table,
                                                                              int section) {
    auto cell = table.cellForRowAtIndexPath(kit::IndexPath::forRow(0, section));
    if (!cell) cell = table.dequeueReusableCell(kLinkCellIdentifier);
    if (!cell) cell = kit::make<kit::TableViewCell>(kit::TableViewCellStyle::Default, kLinkCellIdentifier);
    // Section 1 gives index 0. A section of 0 would wrap round to the largest index, and the
    // bounds check then yields an empty title.
    const auto title = static_cast<std::size_t>(section - 1);
    cell->textLabel()->setText(title < tableArr.size() ? tableArr[title] : std::string());
    cell->textLabel()->setFont(kit::Font::systemFont(14));
    // A reused row may carry the other row's arrow.
    for (const int tag : {kSnapshotSection, kRecordsSection}) {
        if (auto stale = cell->viewWithTag(tag); stale && tag != section) stale->removeFromSuperview();
    }
    auto arrow = std::dynamic_pointer_cast<kit::Button>(cell->viewWithTag(section));
    if (!arrow) {
        arrow = arrowButton(kit::Rect(mainScreenSize().width - 30, 8, 25, 20), section);
        cell->addSubview(arrow);
    }
    // The records row opens a page and gets the same arrow as the user row; the snapshot row folds
    // open in place, so its arrow has a down picture, and an up one while selected.
    arrow->setImage(kit::Image::named(section == kRecordsSection ? "cell_more_btn" : "expan_down_btn"),
                    kit::ControlState::Normal);
    arrow->setImage(kit::Image::named("expand_up_btn"), kit::ControlState::Selected);
    return cell;
}

// Two of the rows push a page and do nothing without a navigation container; the snapshot opens
// inside the list and needs none. outTimeNum goes along with creditorId, so the page gets the
// countdown's state as it was at the tap.
void DetailsOfCreditorViewController::didSelectRowAtIndexPath(kit::TableView& table,
                                                              const kit::IndexPath& indexPath) {
    table.deselectRowAtIndexPath(indexPath, true);
    auto navigation = navigationController();
    switch (indexPath.section) {
        case kUserSection: {
            if (!navigation) return;
            auto page = kit::make<BorrowerInfoViewController>();
            page->borrowerID = borrowerId;
            page->creditorId = creditorId;
            page->outTimeNum = outTimeNum;
            navigation->pushViewController(page, false);
            break;
        }
        case kSnapshotSection:
            openSnapshot(indexPath);
            break;
        case kRecordsSection: {
            // Puts the arrow back to its normal image, because linkCell gives both link arrows an
            // upward picture for the selected state.
            if (auto cell = table.cellForRowAtIndexPath(indexPath)) {
                if (auto arrow = std::dynamic_pointer_cast<kit::Button>(cell->viewWithTag(kRecordsSection)))
                    arrow->setSelected(false);
            }
            if (!navigation) return;
            auto page = kit::make<AuctionRecordViewController>();
            page->creditorId = creditorId;
            page->outTimeNum = outTimeNum;
            navigation->pushViewController(page, true);
            break;
        }
        default:
            break;
    }
}

// The figures are set before view() is called, so they are in place however early the snapshot
// builds its views. showDetail has prepared the texts; only the overdue flag is turned into words
// here.
void DetailsOfCreditorViewController::openSnapshot(const kit::IndexPath& indexPath) {
    auto snapshot = kit::make<TransferSnapshotViewController>();
    snapshot->borrowingStr = borrowingStr;
    snapshot->principalStr = principalStr;
    snapshot->YearRateStr = YearRateStr;
    snapshot->interestStr = interestStr;
    snapshot->receivedStr = receivedStr;
    snapshot->remainingStr = remainingStr;
    snapshot->collectedStr = collectedStr;
    snapshot->overdueStr = isoverdue ? "逾期" : "无逾期";
    snapshot->timeStr = timeStr;
    // The list holds still while the figures are open.
    listView->scrollEnabled = false;
    // Weak, because the list itself is handed the callback and a strong pointer could make it own
    // itself. That callback is the one place that turns scrolling on again.
    const std::weak_ptr<kit::FoldingTableView> list = listView;
    listView->openFold(
        indexPath, snapshot->view(), [] {}, [] {},
        [list] {
            if (auto table = list.lock()) table->scrollEnabled = true;
        });
}

// ---- Actions

std::shared_ptr<UserInfo> DetailsOfCreditorViewController::userOrLoginPrompt() {
    // A null result means the login prompt has already been raised, so callers only have to
    // return.
    auto user = currentUser();
    if (!user) ReLogin::outTheTimeRelogin(sharedAs<DetailsOfCreditorViewController>());
    return user;
}

// A tap is ignored while followGate_ is shut. The flag picks the request: at 0 it sends OPT 71 as
// kFollow, and if the reply brings id 88, attentionNum becomes 1 and the next tap sends OPT 150
// with attentionId 88. The button is remembered because showActionReply changes its title
// directly, without a table reload.
void DetailsOfCreditorViewController::attentionBtnClick(kit::Control& sender) {
    if (!followGate_.isOpen()) return;
    attBtn = std::dynamic_pointer_cast<kit::Button>(sender.sharedAs<kit::Object>());
    const auto user = userOrLoginPrompt();
    if (!user) return;
    if (attentionNum != 0) {
        followGate_.hold(send({{"OPT", "150"}, {"attentionId", attentionId}}, kUnfollow));
    } else {
        followGate_.hold(send(
            {{"OPT", "71"}, {"debtUserIdSign", debtUserIdSign}, {"id", user->userId.value_or("")}}, kFollow));
    }
}

// Works like attentionBtnClick but with a gate of its own, so a follow still out does not block a
// keep. Adding sends the sign from the detail; removing sends the record id that an earlier reply
// gave.
void DetailsOfCreditorViewController::collectBtnClick(kit::Control&) {
    if (!keepGate_.isOpen()) return;
    const auto user = userOrLoginPrompt();
    if (!user) return;
    if (collectNum != 0) {
        keepGate_.hold(
            send({{"OPT", "154"}, {"userId", user->userId.value_or("")}, {"attentionDebtId", collectId}},
                 kRemoveFavourite));
    } else {
        keepGate_.hold(
            send({{"OPT", "73"}, {"sign", borrowid}, {"id", user->userId.value_or("")}}, kAddFavourite));
    }
}

// Sends a user who is not signed in to goLogin, where the other actions use userOrLoginPrompt. The
// bid page is given the debtNo of the last detail shown, beside the creditorId this screen was
// opened with.
void DetailsOfCreditorViewController::auctionBtnClick() {
    if (!currentUser()) {
        ReLogin::goLogin(sharedAs<DetailsOfCreditorViewController>());
        return;
    }
    auto navigation = navigationController();
    if (!navigation) return;
    auto auction = kit::make<AuctionViewController>();
    auction->creditorId = creditorId;
    auction->debtNo = debtNo;
    navigation->pushViewController(auction, true);
}

void DetailsOfCreditorViewController::ReportBtnClick() {
    const auto user = userOrLoginPrompt();
    if (!user) return;
    auto navigation = navigationController();
    if (!navigation) return;
    auto report = kit::make<ReportTwoViewController>();
    report->bidIdSign = borrowid;
    report->borrowName = borrowername;
    report->debtUserIdSign = debtUserIdSign;
    report->reportName = user->userName.value_or("");
    navigation->pushViewController(report, true);
}

void DetailsOfCreditorViewController::MailBtnClick() {
    // The letter page gets no user from here; the call only makes sure that someone is signed in.
    if (!userOrLoginPrompt()) return;
    auto navigation = navigationController();
    if (!navigation) return;
    auto letter = kit::make<SendMessageViewController>();
    letter->borrowName = borrowername;
    letter->borrowerid = borrowerId;
    navigation->pushViewController(letter, true);
}

void DetailsOfCreditorViewController::ShareClick() {
    if (!userOrLoginPrompt()) return;
    kit::ShareContent content;
    content.text = kDebtShareText;
    content.defaultText = "默认分享内容，没内容时显示";
    content.image = kit::ShareImage::withImage(kit::Image::named("logo"));
    content.title = kDebtShareTitle;
    // The id goes into a query: escaped, so whatever it holds still names the transfer.
    content.url = kit::format("%@/front/debt/debtDetails?debtId=%@", serverBaseAddress(),
                              kit::percentEscape(creditorId));
    content.description = kDebtShareDescription;
    content.mediaType = kit::ShareMediaType::News;
    kit::ShareKit::shared().showShareActionSheet(
        nullptr, {}, std::move(content), true, [](const kit::ShareResult& result) {
            // Only a failure is reported; every other outcome passes silently. The callback
            // captures nothing, so it does not depend on the screen still being there.
            if (result.state != kit::ShareState::Failure) return;
            const kit::Error error = result.error.value_or(kit::Error{});
            showErrorBanner(
                kit::format("分享失败,错误码:%ld,错误描述:%@", static_cast<long>(error.code), error.message));
        });
}

// Cancels at once instead of leaving it to viewWillDisappear, so the requests are called off
// before the pop begins.
void DetailsOfCreditorViewController::backClick() {
    if (requestClient) requestClient->cancel();
    hidesBottomBarWhenPushed = false;
    if (auto navigation = navigationController()) navigation->popViewController(true);
}

}  // namespace mw
