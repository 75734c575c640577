/*
 * Shows a user's referral page: a QR code above a table of referral statistics, with a second
 * section for users the reply marks as financial. One request fills everything: the reply becomes
 * row models, the table reloads, the QR image loads from its address, and the content, hidden
 * until then, appears. The image address is also kept for the share sheet, and a tap on the image
 * offers to save it. The table methods read dataArr, memberArr and isFinancial, which have to
 * change together before a reload.
 */
#include "account/two_code_view_controller.h"

#include "account/extend_cell.h"
#include "account/financial_member_cell.h"
#include "kit/foundation/encoding.h"
#include "kit/foundation/format.h"
#include "kit/ui/alert_view.h"
#include "kit/ui/application.h"
#include "kit/ui/gesture_recognizer.h"
#include "kit/ui/navigation_bar.h"
#include "kit/ui/navigation_controller.h"
#include "kit/ui/text_attributes.h"
#include "kit/widgets/photo_album.h"
#include "kit/widgets/share_kit.h"
#include "kit/widgets/url_image.h"
#include "net/reply.h"
#include "net/server_settings.h"
#include "screen/banners.h"
#include "screen/hud_manager.h"
#include "screen/image_address.h"
#include "screen/main_screen.h"
#include "screen/menu_content.h"
#include "screen/re_login.h"
#include "screen/theme.h"
#include "screen/ui_init_method.h"
#include "screen/ui_view_frame.h"
#include "user/current_user.h"
#include "user/user_info.h"

namespace mw {

namespace {

// The dark grey of the statistics' figures.
const kit::Color kStatisticsFigureText = kit::Color::rgb(61, 61, 61);
constexpr int kStatisticsSection = 0;
// The section numbers are fixed: the member section comes second, so leaving it out does not shift
// the statistics.
constexpr int kMemberSection = 1;

// The arguments are all strings, so the compiler cannot notice two swapped ones; callers must keep
// the order level, people, month, total, commission. The model's member fields stay at their
// defaults.
ExtendModel statisticsRow(std::string level, std::string people, std::string month, std::string all,
                          std::string commission) {
    ExtendModel row;
    row.level = std::move(level);
    row.peopleNum = std::move(people);
    row.monthMoney = std::move(month);
    row.allMoney = std::move(all);
    row.commission = std::move(commission);
    return row;
}

// Fills the other half of the same model, the fields the member cells use. The order of the
// arguments matters here too.
ExtendModel memberRow(std::string lastMonth, std::string added, std::string total, std::string users) {
    ExtendModel row;
    row.lastMonthMoney = std::move(lastMonth);
    row.addMemberTotal = std::move(added);
    row.totalMoney = std::move(total);
    row.totalUser = std::move(users);
    return row;
}

// The caption rows in grey and small, the figures darker and larger.
void styleLabels(std::initializer_list<std::shared_ptr<kit::Label>> labels, bool caption) {
    // Runs for a cell each time it is handed out, because a recycled caption cell may come back as
    // a figure row and must change font and colour.
    for (const auto& label : labels) {
        if (!label) continue;
        label->setFont(kit::Font::systemFont(caption ? 12 : 14));
        label->textColor = caption ? kHintGrey : kStatisticsFigureText;
    }
}

}  // namespace

TwoCodeViewController::~TwoCodeViewController() = default;

// ---- Life

void TwoCodeViewController::viewDidLoad() {
    BaseVC::viewDidLoad();
    initData();
    initView();
    // The request goes last because the reply handler uses the table, the image view and the
    // scroll view without testing them for null.
    requestData();
}

void TwoCodeViewController::viewWillDisappear(bool animated) {
    BaseVC::viewWillDisappear(animated);
    // This stops the data request only. An image load may still finish later, which is why its
    // callback holds the screen weakly.
    if (requestClient) requestClient->cancel();
}

void TwoCodeViewController::initData() {
    dataArr.clear();
    memberArr.clear();
}

void TwoCodeViewController::initView() {
    initContentView();
    // Only a container of its own (the side menu's) is restyled; pushed, the
    // bar stays the opener's.
    if (isNavRoot()) {
        if (auto navigation = navigationController())
            navigation->navigationBar()->barStyle = kit::BarStyle::Default;
    }
}

void TwoCodeViewController::initContentView() {
    const auto self = sharedAs<TwoCodeViewController>();
    const double width = mainScreenSize().width;
    const double frameHeight = mainScreenSize().height - kit::Application::statusBarHeight;
    if (isNavRoot()) {
        if (auto navigation = navigationController()) {
            kit::TextAttributes title;
            title.foregroundColor = kBrandRed;
            title.font = kit::Font::systemFont(20);
            navigation->navigationBar()->setTitleTextAttributes(title);
        }
    }
    setTitle(kTitle);

    codeScroll = kit::make<kit::ScrollView>(view()->bounds());
    codeScroll->setContentSize({width, kContentHeight});
    // Nothing but a successful reply lifts this, so a refused or failed first request leaves the
    // page empty under its banner.
    codeScroll->hidden = true;
    view()->addSubview(codeScroll);

    imageView = kit::make<kit::ImageView>(kit::Rect((width - 80) / 2, 20, 80, 80));
    imageView->contentMode = kit::ContentMode::ScaleAspectFit;
    // Touches have to be enabled on the image view for the tap added below.
    imageView->userInteractionEnabled = true;
    auto tap = kit::make<kit::TapGestureRecognizer>();
    tap->addTarget(self, &TwoCodeViewController::saveQrImage);
    imageView->addGestureRecognizer(tap);
    codeScroll->addSubview(imageView);

    auto caption =
        UIInitLabel(kit::Rect((width - 200) / 2, Frame::bottom(*imageView), 200, 20),
                    LabelLook{.font = kit::Font::systemFont(16), .alignment = kit::TextAlignment::Center},
                    std::string("推广管理"), codeScroll.get());

    // The positions build on one another: the image ends at 20 + 80 = 100, the caption at 120, and
    // the table starts at 140.
    const double tableTop = Frame::bottom(*caption) + 20;
    twoTableView = UIInitTableView(codeScroll, self, self, kit::TableViewStyle::Grouped,
                                   kit::TableViewCellSeparatorStyle::SingleLine,
                                   kit::Rect(0, tableTop, width, frameHeight - tableTop));
    // The table sits inside codeScroll; with its own scrolling off, a drag moves the page as a
    // whole.
    twoTableView->scrollEnabled = false;
    twoTableView->backgroundColor = kPageBackground;
}

// ---- Request

void TwoCodeViewController::requestData() {
    const auto user = currentUser();
    // A user without an id is no user the server knows: asking for one would
    // name nobody.
    if (!user || !user->userId) {
        ReLogin::outTheTimeRelogin(sharedAs<TwoCodeViewController>());
        return;
    }
    // The client is made on first use and kept for later requests. Its delegate is weak because
    // the screen owns the client.
    if (!requestClient) {
        requestClient = kit::make<NetWorkClient>();
        requestClient->delegate = std::weak_ptr<HTTPClientDelegate>(sharedAs<TwoCodeViewController>());
    }
    // The tag comes back with the task, and httpResponseSuccess ignores a reply that does not
    // carry it.
    requestClient->requestGet(kServicePath, {{"OPT", kOperation}, {"userId", *user->userId}},
                              kRequestReferral);
}

void TwoCodeViewController::startRequest() {
    HUDManager::showHUDWithMessage("加载中...", view());
}

void TwoCodeViewController::httpResponseSuccess(NetWorkClient&, const std::shared_ptr<kit::DataTask>& task,
                                                const kit::Json& reply) {
    // The progress display goes away before any check, so an ignored or refused reply cannot leave
    // it up.
    HUDManager::hiddenHUD();
    if (!task || !task->hasTag(kRequestReferral)) return;
    const kit::Value answer(reply);
    if (!isSuccess(answer)) {
        showErrorBanner(replyMessage(answer));
        return;
    }
    // The models must be filled before the reload, since the table asks for its section and row
    // counts from them.
    fillRows(answer);
    twoTableView->reloadData();
    imgUrl = imageAddress(answer["qrcode"]);
    getImageFromUrlString(imgUrl);
    codeScroll->hidden = false;
}

void TwoCodeViewController::fillRows(const kit::Value& reply) {
    const kit::Value spread = reply["spreadInfo"];
    const auto value = [](const kit::Value& from, const char* key) { return displayText(from[key]); };
    // Row 0 holds the captions and the rows after it the figures; cellForRowAtIndexPath relies on
    // this when it styles row 0 as the caption. "s1" keys feed the direct referrals, "s2" keys the
    // indirect ones.
    dataArr = {
        statisticsRow("等级", "人数", "当月投资额", "投资总额", "累计收益"),
        statisticsRow("直接推荐用户", value(spread, "s1Count"), value(spread, "dS1MonthInvestAmount"),
                      value(spread, "dS1TotalInvestAmount"), value(spread, "dS1TotalSpreadProfit")),
        statisticsRow("间接推荐用户", value(spread, "s2Count"), value(spread, "dS2MonthInvestAmount"),
                      value(spread, "dS2TotalInvestAmount"), value(spread, "dS2TotalSpreadProfit")),
    };
    isFinancial = kit::boolValue(reply["isFinancial"]);
    // Cleared before the early return, so that a reply for a user who is not financial does not
    // leave member rows from an earlier one.
    memberArr.clear();
    if (!isFinancial) return;
    const kit::Value statistics = reply["recommendStaticticsInfo"];
    memberArr = {
        memberRow("上月投资总额", "新增用户", "投资总额", "总用户数"),
        memberRow(value(statistics, "lastMonthInvestAmount"), value(statistics, "newUserTotal"),
                  value(statistics, "totalInvestAmount"), value(statistics, "totalUser")),
    };
}

void TwoCodeViewController::httpResponseFailure(NetWorkClient&, const std::shared_ptr<kit::DataTask>&,
                                                const kit::Error& error) {
    HUDManager::hiddenHUD();
    // viewWillDisappear cancels the request, and a user who simply leaves should not see a network
    // error.
    if (error.isCancellation()) return;
    showErrorBanner("网络异常");
}

void TwoCodeViewController::networkError() {
    showErrorBanner("无可用网络");
}

void TwoCodeViewController::getImageFromUrlString(const std::string& address) {
    // An earlier load is cancelled and its picture removed first, so an old code cannot arrive
    // late and replace the new one. An empty address ends here with the image view blank.
    if (imageTask_) imageTask_->cancel();
    imageTask_ = nullptr;
    imageView->image = nullptr;
    if (address.empty()) return;
    std::weak_ptr<TwoCodeViewController> weak = sharedAs<TwoCodeViewController>();
    // The load may outlast the screen, so the callback takes a weak reference and drops the image
    // if the screen is gone.
    imageTask_ = kit::UrlImage::withContentsOfURL(address, [weak](std::shared_ptr<const kit::Image> image) {
        if (auto screen = weak.lock()) screen->imageView->image = std::move(image);
    });
}

// ---- The QR code

void TwoCodeViewController::saveQrImage() {
    // The alert gets an empty delegate because the handler passed to showWithHandler receives the
    // answer.
    auto alert = kit::make<kit::AlertView>("", "是否保存二维码", std::weak_ptr<kit::AlertViewDelegate>(),
                                           "否", std::vector<std::string>{"是"});
    std::weak_ptr<TwoCodeViewController> weak = sharedAs<TwoCodeViewController>();
    alert->showWithHandler([weak](kit::AlertView& shown, int buttonIndex) {
        auto self = weak.lock();
        // Just the "是" button goes on to save; "否" ends here, as does an answer that comes after
        // the screen is gone.
        if (!self || buttonIndex != shown.firstOtherButtonIndex()) return;
        // The picture is read when the user answers, not when the alert opens, so a code that
        // loaded in between is the one saved.
        kit::PhotoAlbum::writeImage(self->imageView->image, [](const std::shared_ptr<const kit::Image>&,
                                                               const std::optional<kit::Error>& error) {
            showTextBanner(error ? "保存失败" : "保存成功");
        });
    });
}

// ---- Leaving and sharing

void TwoCodeViewController::backToSuperView() {
    butClick();
}

void TwoCodeViewController::butClick() {
    // A non-zero backTypeNum means the screen leaves by a pop; zero leads back to the tabs through
    // the side menu's content.
    if (backTypeNum != 0) {
        if (auto navigation = navigationController()) navigation->popViewController(true);
        return;
    }
    MenuContent::backToTabs(*this);
}

// One handler serves two buttons told apart by tag: back goes to the overload without arguments,
// share continues below, and any other tag is ignored.
void TwoCodeViewController::butClick(kit::Control& sender) {
    if (sender.tag == kBackTag) {
        butClick();
        return;
    }
    if (sender.tag != kShareTag) return;
    // Sharing needs the user for the link. Unlike requestData it asks for no user id; a missing
    // name becomes an empty recommendName.
    const auto user = currentUser();
    if (!user) {
        ReLogin::outTheTimeRelogin(sharedAs<TwoCodeViewController>());
        return;
    }
    kit::ShareContent content;
    content.text = "MarrowellAPP全新面世";
    // This is the address from the last successful reply, the same one the image view loaded.
    content.image = kit::ShareImage::withURL(imgUrl);
    content.title = "快来投资理财吧";
    content.url = registrationLink(user->userName.value_or(""));
    content.mediaType = kit::ShareMediaType::News;
    kit::ShareKit::shared().showShareActionSheet(
        nullptr, {}, std::move(content), true, [](const kit::ShareResult& result) {
            // Just a failure is reported; other outcomes end without a banner. A failure that
            // brings no error object is shown with a default one.
            if (result.state != kit::ShareState::Failure) return;
            const kit::Error error = result.error.value_or(kit::Error{});
            showErrorBanner(
                kit::format("分享失败,错误码:%ld,错误描述:%@", static_cast<long>(error.code), error.message));
        });
}

// A name such as "a&b" ends the link as recommendName=a%26b.
std::string TwoCodeViewController::registrationLink(const std::string& userName) {
    // The name goes into a query: escaped, so a name with "&" or "#" still
    // names the user.
    return kit::format("%@/reg?recommendName=%@", serverBaseAddress(), kit::percentEscape(userName));
}

// ---- Composers

void TwoCodeViewController::messageComposeViewController(kit::MessageComposeViewController& controller,
                                                         kit::MessageComposeResult result) {
    // The composer closes whatever the result, while the banner is kept for a message that was
    // sent.
    controller.dismissViewController(true);
    if (result == kit::MessageComposeResult::Sent) showSuccessBanner("发送成功");
}

void TwoCodeViewController::mailComposeController(kit::MailComposeViewController& controller,
                                                  kit::MailComposeResult result,
                                                  const std::optional<kit::Error>&) {
    if (result == kit::MailComposeResult::Sent) showSuccessBanner("发送成功");
    controller.dismissViewController(true);
}

// ---- Table

int TwoCodeViewController::numberOfSectionsInTableView(kit::TableView&) {
    // Before the first successful reply the count follows isFinancial's initial value and the row
    // arrays are empty, as initData cleared them.
    return isFinancial ? 2 : 1;
}

int TwoCodeViewController::numberOfRowsInSection(kit::TableView&, int section) {
    // After a reply this gives 3 rows for the statistics and 2 for the members, captions included.
    return static_cast<int>(section == kMemberSection ? memberArr.size() : dataArr.size());
}

std::shared_ptr<kit::TableViewCell> TwoCodeViewController::cellForRowAtIndexPath(
    kit::TableView& table, const kit::IndexPath& indexPath) {
    const bool caption = indexPath.row == 0;
    const auto row = static_cast<std::size_t>(indexPath.row);
    if (indexPath.section == kMemberSection) {
        auto cell =
            std::dynamic_pointer_cast<FinancialMemberCell>(table.dequeueReusableCell(kMemberCellIdentifier));
        // The two cell classes have separate identifiers, so a recycled cell fits its section; the
        // cast still yields null when none is waiting, and a new one is made.
        if (!cell)
            cell = kit::make<FinancialMemberCell>(kit::TableViewCellStyle::Default, kMemberCellIdentifier);
        cell->selectionStyle = kit::TableViewCellSelectionStyle::None;
        // The index is tested against the array because the table could ask for a row that the
        // models no longer hold; the cell then keeps what it had.
        if (row < memberArr.size()) cell->setCellModel(memberArr[row]);
        styleLabels({cell->lastMonthL, cell->addMemberL, cell->totalMoney, cell->totalUser}, caption);
        return cell;
    }
    auto cell = std::dynamic_pointer_cast<ExtendCell>(table.dequeueReusableCell(kStatisticsCellIdentifier));
    if (!cell) cell = kit::make<ExtendCell>(kit::TableViewCellStyle::Default, kStatisticsCellIdentifier);
    cell->selectionStyle = kit::TableViewCellSelectionStyle::None;
    cell->accessoryType = kit::TableViewCellAccessoryType::None;
    cell->separatorInset = kit::EdgeInsets{0, 0, 0, 0};
    cell->backgroundColor = kit::Color::whiteColor();
    if (row < dataArr.size()) cell->setCellModel(dataArr[row]);
    styleLabels({cell->levelL, cell->peopleNumL, cell->monthMoneyL, cell->allMoneyL}, caption);
    return cell;
}

std::optional<std::string> TwoCodeViewController::titleForHeaderInSection(kit::TableView&, int section) {
    if (section == kStatisticsSection) return "推荐统计";
    if (section == kMemberSection) return "理财专员统计";
    return std::nullopt;
}

double TwoCodeViewController::heightForHeaderInSection(kit::TableView&, int) {
    return 30;
}

double TwoCodeViewController::heightForFooterInSection(kit::TableView&, int) {
    // Close to zero, so that practically no gap shows beneath a section.
    return 0.01;
}

void TwoCodeViewController::didSelectRowAtIndexPath(kit::TableView& table, const kit::IndexPath& indexPath) {
    table.deselectRowAtIndexPath(indexPath, true);
}

}  // namespace mw
