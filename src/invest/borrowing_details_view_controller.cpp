#include "invest/borrowing_details_view_controller.h"

#include "app/app_delegate.h"
#include "common/banners.h"
#include "common/brand_colors.h"
#include "common/data_helper.h"
#include "common/hud_manager.h"
#include "common/my_string.h"
#include "common/ui_init_method.h"
#include "invest/bid_detail_header_view.h"
#include "invest/borrower_information_view_controller.h"
#include "invest/project_detail_vc.h"
#include "invest/tender_once_view_controller.h"
#include "invest/tender_records_view_controller.h"
#include "kit/foundation/date_format.h"
#include "kit/ui/application.h"
#include "kit/ui/navigation_controller.h"
#include "net/reply.h"
#include "user/re_login.h"

namespace mw {

namespace {

constexpr const char* kCellIdentifier = "cellStr";
// Below the table, room for the bar and the button.
constexpr double kTableShortfall = 84;
// Up to this screen height the table scrolls.
constexpr double kScrollingScreenHeight = 480;

enum Row { kHeaderRow = 0, kBorrowerRow = 1, kProjectRow = 2, kRecordsRow = 3 };

kit::Size screenSize() {
    return kit::Application::shared().mainScreenSize();
}

// The end of the bid, in milliseconds since 1970: "remainTime"'s "time" when
// it reads as a number (a number or a numeric text); nothing otherwise.
std::optional<double> remainMilliseconds(const kit::Value& remainTime) {
    const kit::Value time = remainTime["time"];
    if (time.isNumber()) return kit::doubleValue(time);
    if (time.isString() && MyString::isPureFloat(time.json()->get<std::string>()))
        return kit::doubleValue(time);
    return std::nullopt;
}

// The "fileName" of every element that has one, in order.
std::vector<std::string> fileNames(const kit::Value& list) {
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
    initView();
}

void BorrowingDetailsViewController::initData() {
    paceNum = 0;
    attentionId.clear();
    tableArr.clear();
    imgpathArr.clear();
    investigateImgArr.clear();
    borrowerInfoArr.clear();
}

void BorrowingDetailsViewController::requestData() {
    if (!requestClient) {
        requestClient = kit::make<NetWorkClient>();
        requestClient->delegate =
            std::weak_ptr<HTTPClientDelegate>(sharedAs<BorrowingDetailsViewController>());
    }
    attentionNum = 0;
    collectNum = 0;
    const auto user = currentUser();
    kit::Parameters parameters{{"OPT", "11"},
                               {"body", ""},
                               {"borrowId", borrowID},
                               {"userId", user && user->userId ? *user->userId : std::string()}};
    requestClient->requestGet(kServicePath, parameters, kLoadBid);
}

void BorrowingDetailsViewController::initView() {
    setTitle("标的详情");
    view()->backgroundColor = kPageBackground;
    const auto self = sharedAs<BorrowingDetailsViewController>();
    const kit::Size screen = screenSize();
    borrowTableV = UIInitTableView(view(), self, self, kit::TableViewStyle::Plain,
                                   kit::TableViewCellSeparatorStyle::SingleLine,
                                   kit::Rect(0, 0, screen.width, screen.height - kTableShortfall));
    borrowTableV->backgroundColor = kit::Color::clear();
    DataHelper::setExtraCellLineHidden(borrowTableV);
    if (screen.height > kScrollingScreenHeight) borrowTableV->scrollEnabled = false;

    if (!borrowModel || !borrowModel->isFullySubscribed()) {
        investBtn =
            kit::make<ButtonLayer>(kit::Rect(38, screen.height - 128, screen.width - 76, 44), "立即投资");
        investBtn->addTarget(self, &BorrowingDetailsViewController::tenderBtnClick,
                             kit::ControlEvent::TouchUpInside);
        investBtn->hidden = true;
        view()->addSubview(investBtn);
    } else {
        borrowTableV->setFrame(kit::Rect(0, 0, screen.width, screen.height));
    }
}

void BorrowingDetailsViewController::startRequest() {
    HUDManager::showHUDWithMessage("加载中...", view());
}

void BorrowingDetailsViewController::httpResponseSuccess(NetWorkClient&,
                                                         const std::shared_ptr<kit::DataTask>& task,
                                                         const kit::Json& reply) {
    HUDManager::hiddenHUD();
    if (!isSuccess(reply)) {
        showErrorBanner(replyMessage(reply));
        return;
    }
    if (task && task->hasTag(kLoadBid)) showBid(reply);
}

void BorrowingDetailsViewController::httpResponseFailure(NetWorkClient&,
                                                         const std::shared_ptr<kit::DataTask>&,
                                                         const kit::Error&) {
    HUDManager::hiddenHUD();
}

void BorrowingDetailsViewController::networkError() {
    HUDManager::hiddenHUD();
    showErrorBanner("无可用网络");
}

std::shared_ptr<Investment> BorrowingDetailsViewController::bidSummary(const kit::Value& reply) {
    auto bid = kit::make<Investment>();
    bid->title = displayText(reply["borrowTitle"]);
    bid->progressStr = displayText(reply["schedules"]);
    bid->progress = kit::doubleValue(reply["schedules"]);
    bid->amount = kit::doubleValue(reply["borrowAmount"]);
    bid->rate = kit::doubleValue(reply["annualRate"]);
    bid->time = displayText(reply["period"]);
    bid->unitstr = displayText(reply["periodUnit"]);
    bid->repayTypeStr = displayText(reply["paymentMode"]);
    // This operation sends the amount still open under this name.
    bid->surplusMoney = kit::doubleValue(reply["hasinvestAmount"]);
    return bid;
}

void BorrowingDetailsViewController::showBid(const kit::Value& reply) {
    attentionId = displayText(reply["attentionId"]);
    attentionNum = attentionId.empty() ? 0 : 1;
    collectId = displayText(reply["attentionBidId"]);
    collectNum = collectId.empty() ? 0 : 1;

    paceNum = kit::doubleValue(reply["schedules"]);
    bidIdSign = displayText(reply["bidIdSign"]);
    borrowModel = bidSummary(reply);

    currentTime = replyText(reply["currenttime"]);
    if (const auto end = remainMilliseconds(reply["remainTime"])) {
        // Written in the zone the countdown reads it in, whatever the device's.
        timeDown(kit::formatDate(*end / 1000.0, EndTimeCountdown::kPattern, kit::TimeZone::gmt8()));
    }

    borrowImgUrl = displayText(reply["imageFilename"]);
    borrowDetails = displayText(reply["borrowDetails"]);
    borrowerId = displayText(reply["bidUserIdSign"]);
    borrowId = displayText(reply["borrowid"]);
    noId = displayText(reply["no"]);
    if (auto name = replyText(reply["borrowername"])) borrowername = *name;

    for (auto& name : fileNames(reply["bidAttachmentsList"])) imgpathArr.push_back(std::move(name));
    for (auto& name : fileNames(reply["bidInvestigationList"])) investigateImgArr.push_back(std::move(name));

    borrowerInfoArr.clear();
    for (const char* key : {"borrowername", "borrowerSex", "borrowerAge", "borrowerRegistPlacePro",
                            "borrowerRegistPlaceCity", "borrowerEdu", "borrowerMaritalStatus"}) {
        borrowerInfoArr.push_back(displayText(reply[key]));
    }

    for (const char* title : {"", "借款人信息", "项目详情", "投标记录", ""}) tableArr.emplace_back(title);

    if (bidIsFull()) {
        const kit::Size screen = screenSize();
        borrowTableV->setFrame(kit::Rect(0, 0, screen.width, screen.height));
    } else if (investBtn) {
        investBtn->hidden = false;
    }
    borrowTableV->reloadData();
}

bool BorrowingDetailsViewController::bidIsFull() const {
    return borrowModel && borrowModel->isFullySubscribed();
}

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
        auto header = kit::make<BidDetailHeaderView>(bid, screenSize().width);
        cell->contentView()->addSubview(header);
        dateLabel2 = header->dateLabel;
        if (countdown) countdown->setLabel(dateLabel2);
        return cell;
    }
    auto cell = table.dequeueReusableCell(kCellIdentifier);
    if (!cell) {
        cell = kit::make<kit::TableViewCell>(kit::TableViewCellStyle::Default, kCellIdentifier);
        cell->selectionStyle = kit::TableViewCellSelectionStyle::Gray;
        cell->accessoryType = kit::TableViewCellAccessoryType::DisclosureIndicator;
    }
    const auto row = static_cast<std::size_t>(indexPath.row);
    cell->textLabel()->setText(row < tableArr.size() ? tableArr[row] : std::string());
    return cell;
}

double BorrowingDetailsViewController::heightForRowAtIndexPath(kit::TableView&,
                                                               const kit::IndexPath& indexPath) {
    if (indexPath.row != kHeaderRow) return kLinkRowHeight;
    return bidIsFull() ? BidDetailHeaderView::kFullHeight : BidDetailHeaderView::kOpenHeight;
}

void BorrowingDetailsViewController::didSelectRowAtIndexPath(kit::TableView& table,
                                                             const kit::IndexPath& indexPath) {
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
    page->contentStr = "    " + borrowDetails;
    navigation->pushViewController(page, true);
}

void BorrowingDetailsViewController::openTenderRecords() {
    auto navigation = navigationController();
    if (!navigation) return;
    auto page = kit::make<TenderRecordsViewController>();
    page->borrowID = borrowId;
    page->paceNum = paceNum;
    navigation->pushViewController(page, true);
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

void BorrowingDetailsViewController::viewWillDisappear(bool animated) {
    BaseVC::viewWillDisappear(animated);
    if (requestClient) requestClient->cancel();
}

}  // namespace mw
