/*
 * Keeps the card table in step with the server. Appearing or pulling down makes list ask for a
 * page through requestData; the reply comes to httpResponseSuccess, which offers it to list first,
 * and list reads it with readPage into dataArrays, the table's source. A confirmed swipe sends a
 * delete through the same client, and its reply falls through to the part that removes the card.
 * deleteGate_ links the two paths: a lost delete keeps it shut until the list has been read back.
 */
#include "funds/bank_card_manage_view_controller.h"

#include <algorithm>

#include "funds/add_bank_v_card_view_controller.h"
#include "funds/bank_card_manage_cell.h"
#include "kit/foundation/format.h"
#include "kit/ui/application.h"
#include "kit/ui/image.h"
#include "kit/ui/navigation_bar.h"
#include "kit/ui/navigation_item.h"
#include "kit/widgets/load_more_footer.h"
#include "kit/widgets/refresh_header.h"
#include "net/reply.h"
#include "net/server_settings.h"
#include "screen/banners.h"
#include "screen/hud_manager.h"
#include "screen/main_screen.h"
#include "screen/menu_content.h"
#include "screen/re_login.h"
#include "screen/theme.h"
#include "user/current_user.h"

namespace mw {

namespace {

// The delete request's tag: the id of its card.
std::string deleteTag(std::int64_t cardId) {
    // Written by commitEditingStyle and compared in httpResponseSuccess, so both must go through
    // this one function; card 42 gives "42".
    return kit::format("%ld", static_cast<long>(cardId));
}

}  // namespace

BankCardManageViewController::~BankCardManageViewController() = default;

// ---- Life

void BankCardManageViewController::viewDidLoad() {
    BaseVC::viewDidLoad();
    initData();
    initView();
}

void BankCardManageViewController::viewWillAppear(bool animated) {
    BaseVC::viewWillAppear(animated);
    // The bar belongs to the navigation controller and not to this screen, so its look is set
    // again at each appearance.
    if (auto navigation = navigationController()) {
        const auto& bar = navigation->navigationBar();
        bar->barStyle = kit::BarStyle::Default;
        kit::TextAttributes title;
        title.foregroundColor = kBrandRed;
        title.font = kit::Font::systemFont(20);
        bar->setTitleTextAttributes(title);
    }
    list.reload();
}

void BankCardManageViewController::initData() {
    dataArrays.clear();
}

void BankCardManageViewController::initView() {
    auto self = sharedAs<BankCardManageViewController>();
    const kit::Size screen = mainScreenSize();

    setTitle("银行卡");
    auto add = kit::make<kit::BarButtonItem>(kit::Image::named(kAddImage), kit::BarButtonItemStyle::Plain);
    add->tintColor = kBrandRed;
    add->setTargetAction(self, &BankCardManageViewController::addClick);
    navigationItem()->setRightBarButtonItem(add);

    view()->backgroundColor = kPageBackground;

    // The table leaves out the status bar and 44 more: with a screen 667 high and a status bar of
    // 20, it is 603 high.
    const double applicationHeight = screen.height - kit::Application::statusBarHeight;
    tableView = kit::make<kit::TableView>(kit::Rect(0, 0, view()->bounds().width(), applicationHeight - 44),
                                          kit::TableViewStyle::Grouped);
    tableView->setDataSource(std::static_pointer_cast<kit::TableViewDataSource>(self));
    tableView->setDelegate(std::static_pointer_cast<kit::TableViewDelegate>(self));
    tableView->showsVerticalScrollIndicator = false;
    tableView->separatorStyle = kit::TableViewCellSeparatorStyle::None;
    view()->addSubview(tableView);
    list.showIn(tableView);
    kit::RefreshHeader::attach(*tableView, self, &BankCardManageViewController::headerRereshing);

    kit::NotificationCenter::defaultCenter().addObserver(self, kAddedNotification,
                                                         &BankCardManageViewController::updateTable);
}

// ---- Requests

NetWorkClient& BankCardManageViewController::client() {
    // Made on first use and then kept, so list loads and deletes share one client and both kinds
    // of reply reach this screen's delegate methods.
    if (!requestClient) {
        requestClient = kit::make<NetWorkClient>();
        requestClient->delegate =
            std::static_pointer_cast<HTTPClientDelegate>(sharedAs<BankCardManageViewController>());
    }
    return *requestClient;
}

std::shared_ptr<kit::DataTask> BankCardManageViewController::requestData(const PageCursor::Page& page) {
    const auto user = currentUser();
    // Checked before the HUD goes up: no request leaves here, so no reply would come to take it
    // down.
    if (!user) {
        ReLogin::outTheTimeRelogin(sharedAs<BankCardManageViewController>());
        return nullptr;
    }
    HUDManager::showHUDWithMessage("加载中...", view());
    return client().requestGet(kServicePath,
                               {{"OPT", kListOperation}, {"body", ""}, {"id", user->userId.value_or("")}},
                               PageCursor::tag(page));
}

void BankCardManageViewController::headerRereshing() {
    currPage = 1;
    total = 1;
    list.pull();
}

void BankCardManageViewController::footerRereshing() {
    list.endRefreshing();
}

void BankCardManageViewController::updateTable(const kit::Notification&) {
    headerRereshing();
}

// ---- Replies

void BankCardManageViewController::httpResponseSuccess(NetWorkClient&,
                                                       const std::shared_ptr<kit::DataTask>& task,
                                                       const kit::Json& reply) {
    const kit::Value answer(reply);
    // take sorts the reply before anything else happens: a page given up, a page read, a page
    // refused, or no page at all, which is how a delete's reply shows itself.
    const auto taken = list.take(task, answer);
    // A load given up or overtaken: the card comes with the one sent last.
    if (taken.givenUp()) return;
    // A delete's reply ends a pull's spinners too.
    if (taken.notAPage()) list.endRefreshing();
    // Past the given-up exit, so an overtaken reply leaves alone the HUD of the load that replaced
    // it.
    HUDManager::hiddenHUD();
    if (taken.read()) {
        // The list just read shows whether a delete with a lost reply went through, so the gate
        // may open again.
        deleteGate_.readBack(task);
        return;
    }
    // A refused delete ends here as well: its card stays in the list and the server's message is
    // shown.
    if (taken.refused() || !isSuccess(answer)) {
        showTextBanner(replyMessage(answer));
        return;
    }
    if (!task) return;
    // A delete carries a string as its tag, the id made by deleteTag; a task with another kind of
    // tag is passed over in silence.
    if (const auto* cardId = std::get_if<std::string>(&task->tag)) {
        // The card this delete was sent for, wherever the list holds it now.
        const auto found = std::find_if(dataArrays.begin(), dataArrays.end(), [&](const BankCard& card) {
            return deleteTag(card.bankCardId) == *cardId;
        });
        // Not found means the list no longer holds the card, as after a reload; the success banner
        // is shown all the same.
        if (found != dataArrays.end()) {
            // The section is worked out before erase makes the iterator invalid, and the rows
            // shrink before the table is told, since numberOfSectionsInTableView counts them. With
            // cards 7 and 9, the reply tagged "9" removes section 1.
            const int section = static_cast<int>(found - dataArrays.begin());
            dataArrays.erase(found);
            tableView->deleteSections({section}, kit::TableViewRowAnimation::Bottom);
        }
        showSuccessBanner(replyMessage(answer));
    }
}

void BankCardManageViewController::httpResponseFailure(NetWorkClient&,
                                                       const std::shared_ptr<kit::DataTask>& task,
                                                       const kit::Error& error) {
    const auto failure = list.failed(task, error);
    if (failure == PagedList::Failure::GivenUp) return;
    // A lost delete ends a pull's spinners too.
    if (failure == PagedList::Failure::NotAPage) list.endRefreshing();
    HUDManager::hiddenHUD();
    // A cancelled request passes without a banner, but the gate below still hears of it.
    if (!error.isCancellation()) showErrorBanner("网络异常");
    // The card may be gone: the list is read anew before another delete.
    if (deleteGate_.lost(task)) list.reload();
}

std::optional<std::vector<BankCard>> BankCardManageViewController::readPage(const kit::Value& reply) {
    total = replyInt(reply["totalNum"]);
    std::vector<BankCard> cards;
    // Anything but an object with members counts as no card.
    const kit::Value userBanks = reply["userBanks"];
    if (userBanks.isObject() && userBanks.size() > 0) cards.push_back(BankCard::fromUserBanks(userBanks));
    // An empty vector and not nullopt, so a reply without a card gives an empty page rather than
    // none.
    return cards;
}

bool BankCardManageViewController::changeEnded(NetWorkClient&, const std::shared_ptr<kit::DataTask>&,
                                               const ChangeOutcome& outcome) {
    return saidByFailureReport(outcome);
}

void BankCardManageViewController::networkError() {
    // A card load not sent had its HUD shown already.
    HUDManager::hiddenHUD();
    showErrorBanner("无可用网络");
}

// ---- Table

int BankCardManageViewController::numberOfSectionsInTableView(kit::TableView&) {
    return static_cast<int>(dataArrays.size());
}

int BankCardManageViewController::numberOfRowsInSection(kit::TableView&, int) {
    return 1;
}

std::shared_ptr<kit::TableViewCell> BankCardManageViewController::cellForRowAtIndexPath(
    kit::TableView& table, const kit::IndexPath& indexPath) {
    auto cell = std::dynamic_pointer_cast<BankCardManageCell>(table.dequeueReusableCell(kCellIdentifier));
    if (!cell) {
        cell = kit::make<BankCardManageCell>(kit::TableViewCellStyle::Default, kCellIdentifier);
        cell->selectionStyle = kit::TableViewCellSelectionStyle::None;
        cell->backgroundColor = kit::Color::clear();
    }
    // Each card has a section of its own, so the section and not the row picks it; the cell gets a
    // copy.
    if (const BankCard* card = list.at(indexPath.section)) cell->fillCellWithObject(*card);
    return cell;
}

bool BankCardManageViewController::canEditRowAtIndexPath(kit::TableView&, const kit::IndexPath&) {
    return true;
}

void BankCardManageViewController::commitEditingStyle(kit::TableView&, kit::TableViewCellEditingStyle style,
                                                      const kit::IndexPath& indexPath) {
    if (!deleteGate_.isOpen()) return;
    if (style != kit::TableViewCellEditingStyle::Delete) return;
    const BankCard* card = list.at(indexPath.section);
    if (!card) return;
    // One string serves twice: as the accountId the server gets and as the tag by which the reply
    // finds the card again.
    const std::string cardId = deleteTag(card->bankCardId);
    const auto user = currentUser();
    // Hands the task to the gate, which lets no further delete out while this one is.
    deleteGate_.hold(client().requestGet(kServicePath,
                                         {{"OPT", kDeleteOperation},
                                          {"body", ""},
                                          {"user_id", user ? user->userId.value_or("") : std::string()},
                                          {"accountId", cardId}},
                                         cardId));
}

double BankCardManageViewController::heightForRowAtIndexPath(kit::TableView&, const kit::IndexPath&) {
    return kRowHeight;
}

double BankCardManageViewController::heightForHeaderInSection(kit::TableView&, int) {
    // The gap above each card: with the row of 120 and the footer of 0.01, a card takes 132.01 in
    // height.
    return 12;
}

double BankCardManageViewController::heightForFooterInSection(kit::TableView&, int) {
    return 0.01;
}

// ---- Controls

void BankCardManageViewController::addClick() {
    auto form = kit::make<AddBankVCardViewController>();
    form->bankCard.reset();
    form->editType = 0;
    if (auto navigation = navigationController()) navigation->pushViewController(form, true);
}

void BankCardManageViewController::editBtnClick(kit::Control& sender) {
    const BankCard* card = list.at(sender.tag);
    if (!card) return;
    auto form = kit::make<AddBankVCardViewController>();
    form->editType = 1;
    // A copy, because a reload may replace list's rows while the form is open.
    form->bankCard = std::make_shared<BankCard>(*card);
    if (auto navigation = navigationController()) navigation->pushViewController(form, true);
}

void BankCardManageViewController::backClick() {
    // Takes the table out of editing before the screen goes, whichever way back is taken.
    if (tableView) tableView->setEditing(false);
    if (backTypeNum != 0) {
        if (auto navigation = navigationController()) navigation->popViewController(true);
        return;
    }
    MenuContent::backToTabs(*this);
}

void BankCardManageViewController::backToSuperView() {
    backClick();
}

}  // namespace mw
