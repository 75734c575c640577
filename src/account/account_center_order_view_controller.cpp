/*
 * Runs the shortcut editor, where a fixed menu of functions is shown as expandable groups and
 * ticked rows are kept in a small database table. The code of a function ties everything together:
 * it finds the title and the screen, travels as the tag of the row's box, and is what the database
 * stores. Loading queues the opening of the database, builds the table, then queues a read whose
 * reply fills OrderArr on the main loop and reloads the rows. A tick does not touch OrderArr; it
 * writes to the database and reads again, so the boxes follow what was stored.
 */
#include "account/account_center_order_view_controller.h"

#include "account/account_center_order_cell.h"
#include "account/account_centre_log_out.h"
#include "account/account_info_view_controller.h"
#include "account/financial_bills_view_controller.h"
#include "account/financial_statistics_view_controller.h"
#include "account/fund_record_view_controller.h"
#include "account/my_collection_view_controller.h"
#include "funds/bank_card_manage_view_controller.h"
#include "invest/tender_robot_view_controller.h"
#include "kit/foundation/format.h"
#include "kit/foundation/run_loop.h"
#include "kit/ui/bar_button_item.h"
#include "kit/ui/image.h"
#include "kit/ui/navigation_controller.h"
#include "kit/ui/navigation_item.h"
#include "kit/widgets/expandable_table_view_cell.h"
#include "messages/mail_view_controller.h"
#include "screen/framed_form_look.h"
#include "screen/screen_factory.h"
#include "security/accuont_safe_view_controller.h"
#include "transfer/debt_management_view_controller.h"

namespace mw {

namespace {

// Function rows carry their group row's index plus this.
constexpr int kFunctionRowTagBase = 100;
constexpr double kFunctionCheckSize = 50;

}  // namespace

AccountCenterOrderViewController::~AccountCenterOrderViewController() = default;

// Built once on the first call and never changed, so callers may keep references into it, as the
// row methods do. Section and position here also pick the icon (see iconName), while stored
// shortcuts refer to the code. A function added here needs its own case in screenForCode too, or
// tapping its row does nothing.
const std::vector<AccountCenterOrderViewController::Group>& AccountCenterOrderViewController::contents() {
    static const std::vector<Group> tree{
        {"借款子账户", {{"借款账单", 1}}},
        {"理财子账户", {{"理财账单", 101}, {"债权管理", 102}, {"理财统计", 103}, {"投标机器人", 104}}},
        {"账户管理",
         {{"账户信息", 201}, {"资金记录", 202}, {"银行卡管理", 203}, {"账户安全", 204}, {"我的收藏", 205}}},
    };
    return tree;
}

// Searches group by group: 203 is in neither of the first two groups and is found third in the
// last one, giving "银行卡管理". A stored row with a code the menu lacks therefore stays in OrderArr
// with an empty name.
std::string AccountCenterOrderViewController::titleForCode(std::int64_t code) {
    for (const auto& group : contents()) {
        for (const auto& function : group.functions) {
            if (function.code == code) return function.title;
        }
    }
    return "";
}

// Each call makes a fresh screen, so nothing entered in one opening carries over through this
// method. The cases must be kept in step with the codes in contents().
std::shared_ptr<kit::ViewController> AccountCenterOrderViewController::screenForCode(std::int64_t code) {
    switch (code) {
        // The borrower's bills belong to the borrowing, whose screens
        // inherit the account's: the application makes them.
        case 1:
            return ScreenFactory::installed().makeBorrowerBills(1);
        case 101:
            return kit::make<FinancialBillsViewController>();
        case 102:
            return kit::make<DebtManagementViewController>();
        case 103:
            return kit::make<FinancialStatisticsViewController>();
        case 104:
            return kit::make<TenderRobotViewController>();
        case 201:
            return kit::make<AccountInfoViewController>();
        case 202:
            return kit::make<FundRecordViewController>();
        // The back kinds of these two stay 0 (back to the menu), though they
        // show presented here.
        case 203:
            return kit::make<BankCardManageViewController>();
        case 204:
            return kit::make<AccuontSafeViewController>();
        case 205:
            return kit::make<MyCollectionViewController>();
        default:
            return nullptr;
    }
}

// The middle digit is fixed at 0, so section 1, row 2 gives "order_icon_102", and section 0, row 1
// gives "order_icon_001". The name comes from the position, not from the code, which would lack
// the leading zeros in the first group.
std::string AccountCenterOrderViewController::iconName(int section, int row) {
    return kit::format("order_icon_%ld%ld%ld", static_cast<long>(section), 0L, static_cast<long>(row));
}

// The order matters: initData makes db and queues its opening, which readdata's query must follow,
// and initView empties OrderArr and makes the table that the reply reloads.
void AccountCenterOrderViewController::viewDidLoad() {
    PlainViewController::viewDidLoad();
    initData();
    initView();
    readdata();
}

void AccountCenterOrderViewController::initData() {
    IDstr = kOwnerKey;
    db = std::make_shared<UserSet>();
    // The work holds its own reference to the database object, so it stays valid even if the
    // screen goes away before the work runs.
    kit::RunLoop::main().dispatchGlobal([db = db] { db->openCreatingTable(); });
}

void AccountCenterOrderViewController::initView() {
    initNavigationBar();
    view()->backgroundColor = kit::Color::whiteColor();
    // Until the first read replies, no function matches a stored row and the boxes are drawn
    // unchecked.
    OrderArr.clear();
    const auto self = sharedAs<AccountCenterOrderViewController>();
    const kit::Rect bounds = view()->bounds();
    tableView = kit::make<kit::ExpandableTableView>(kit::Rect(0, 0, bounds.width(), bounds.height()),
                                                    kit::TableViewStyle::Plain);
    tableView->setDataSource(std::static_pointer_cast<kit::TableViewDataSource>(self));
    tableView->setDelegate(std::static_pointer_cast<kit::TableViewDelegate>(self));
    tableView->setExpandableDelegate(std::static_pointer_cast<kit::ExpandableTableViewDelegate>(self));
    view()->addSubview(tableView);
}

void AccountCenterOrderViewController::initNavigationBar() {
    setTitle("我的账户");
    // Without a navigation container there is no bar to dress, but the items below are still set
    // on the navigation item.
    if (auto navigation = navigationController()) dressAccountBar(*navigation->navigationBar());
    const auto self = sharedAs<AccountCenterOrderViewController>();
    auto back = kit::make<kit::BarButtonItem>(kit::Image::named("nav_back"), kit::BarButtonItemStyle::Done);
    back->tintColor = kit::Color::whiteColor();
    back->setTargetAction(self, &AccountCenterOrderViewController::backClick);
    navigationItem()->setLeftBarButtonItem(back);
    auto mail = kit::make<kit::BarButtonItem>(kit::Image::named("Loan_mail"), kit::BarButtonItemStyle::Done);
    mail->tintColor = kit::Color::whiteColor();
    mail->setTargetAction(self, &AccountCenterOrderViewController::mailClick);
    navigationItem()->setRightBarButtonItem(mail);
}

void AccountCenterOrderViewController::readdata() {
    // db is null until initData has run; there is nothing to read before that.
    if (!db) return;
    std::weak_ptr<AccountCenterOrderViewController> weak = sharedAs<AccountCenterOrderViewController>();
    // The query gets copies of the database pointer and the key, so it touches no member of the
    // screen off the main loop. The reply holds the screen weakly, so a pending read does not keep
    // a closed screen alive.
    kit::dispatchGlobalThen([db = db, id = IDstr] { return db->ordersWithId(id); },
                            [weak](std::vector<AccountCenterOrder> orders) {
                                const auto screen = weak.lock();
                                if (!screen) return;
                                // The list is replaced whole, not merged, so a shortcut removed
                                // from the database disappears here as well.
                                screen->OrderArr = std::move(orders);
                                // The rows hold no titles; a shortcut is named after its function.
                                for (auto& order : screen->OrderArr) order.name = titleForCode(order.Tag);
                                if (screen->tableView) screen->tableView->reloadData();
                            });
}

void AccountCenterOrderViewController::backClick() {
    // Without a living delegate, back just closes the screen. OrderArr is as the last read left
    // it.
    if (auto delegate = valuedelegate.lock()) delegate->SendValue(OrderArr);
    dismissViewController(true);
}

void AccountCenterOrderViewController::mailClick() {
    if (auto navigation = navigationController())
        navigation->pushViewController(kit::make<MailViewController>(), true);
}

void AccountCenterOrderViewController::quitBtnClick() {
    auto alert = kit::make<kit::AlertView>(
        "退出账户", "确定要退出此账户吗？",
        std::static_pointer_cast<kit::AlertViewDelegate>(sharedAs<AccountCenterOrderViewController>()),
        std::string("确定"), std::vector<std::string>{"取消"});
    alert->show();
}

// Receives the answer to the alert quitBtnClick shows. Any button but the confirming one leaves
// the account and the screen as they are; confirming logs out first, then closes the screen.
void AccountCenterOrderViewController::alertViewClickedButtonAtIndex(kit::AlertView&, int buttonIndex) {
    if (buttonIndex != kLogOutConfirmButton) return;
    accountCentreLogOut();
    dismissViewController(true);
}

int AccountCenterOrderViewController::numberOfSectionsInTableView(kit::TableView&) {
    return static_cast<int>(contents().size());
}

int AccountCenterOrderViewController::numberOfRowsInSection(kit::TableView&, int) {
    // Each section has just its group row; the functions are sub-rows, counted by
    // numberOfSubRowsAtIndexPath.
    return 1;
}

std::shared_ptr<kit::TableViewCell> AccountCenterOrderViewController::cellForRowAtIndexPath(
    kit::TableView& table, const kit::IndexPath& indexPath) {
    auto cell =
        std::dynamic_pointer_cast<kit::ExpandableTableViewCell>(table.dequeueReusableCell(kGroupIdentifier));
    // Reached when the table has no row to reuse, or one of another type, since the cast then
    // gives null. What differs between groups is set below for new and reused rows alike.
    if (!cell)
        cell = kit::make<kit::ExpandableTableViewCell>(kit::TableViewCellStyle::Default, kGroupIdentifier);
    cell->expandable = true;
    cell->textLabel()->setText(contents().at(static_cast<std::size_t>(indexPath.section)).title);
    cell->textLabel()->setFont(kit::Font::boldSystemFont(17));
    return cell;
}

int AccountCenterOrderViewController::numberOfSubRowsAtIndexPath(kit::ExpandableTableView&,
                                                                 const kit::IndexPath& indexPath) {
    // The section alone picks the group, as it holds a single row. For section 1 this gives 4.
    return static_cast<int>(contents().at(static_cast<std::size_t>(indexPath.section)).functions.size());
}

std::shared_ptr<kit::TableViewCell> AccountCenterOrderViewController::cellForSubRowAtIndexPath(
    kit::ExpandableTableView&, const kit::IndexPath& indexPath, int subRow) {
    // Sub-rows count from 1 and the vector from 0. In section 1, subRow 2 reads index 1, which is
    // "债权管理" with code 102, while the icon name takes the uncorrected subRow. A subRow of 0 would
    // make at() throw.
    const Function& function = contents()
                                   .at(static_cast<std::size_t>(indexPath.section))
                                   .functions.at(static_cast<std::size_t>(subRow - 1));
    // A new row each time: its box is laid on it, and a reused row would
    // pile boxes up.
    auto cell = kit::make<AccountCenterOrderCell>(kit::TableViewCellStyle::Default, kFunctionIdentifier);
    cell->imgView->image = kit::Image::named(iconName(indexPath.section, subRow));
    cell->titleLabel->setText(function.title);
    cell->accessoryType = kit::TableViewCellAccessoryType::None;
    cell->contentView()->backgroundColor = kit::Color::whiteColor();
    cell->tag = indexPath.row + kFunctionRowTagBase;
    cell->selectionStyle = kit::TableViewCellSelectionStyle::None;

    // The member is overwritten for every row drawn, so it cannot tell which box was ticked;
    // didSelectedCheckBox uses the box it is handed.
    check = kit::make<kit::CheckBox>(
        kit::Rect(view()->bounds().width() - 30, 0, kFunctionCheckSize, kFunctionCheckSize));
    check->delegate =
        std::static_pointer_cast<kit::CheckBoxDelegate>(sharedAs<AccountCenterOrderViewController>());
    check->setUncheckedImage("order_icon_add");
    check->setCheckedImage("order_icon_added");
    // The tag carries the function's code to didSelectedCheckBox, which has no index path to go
    // by. The codes reach 205 at most, so narrowing to int loses nothing.
    check->tag = static_cast<int>(function.code);
    check->setTitle("");
    check->titleLabel()->textColor = kit::Color::darkGrayColor();
    check->titleLabel()->setFont(kit::Font::boldSystemFont(13));
    // A row is checked when OrderArr holds its code. The stored row's Checked value is not
    // consulted: being in the table is what makes a shortcut.
    for (const auto& order : OrderArr) {
        if (order.Tag != function.code) continue;
        cell->titleLabel->setText(order.name);
        check->setChecked(true);
    }
    cell->addSubview(check);
    return cell;
}

void AccountCenterOrderViewController::didSelectSubRowAtIndexPath(kit::ExpandableTableView&,
                                                                  const kit::IndexPath& indexPath,
                                                                  int subRow) {
    const Function& function = contents()
                                   .at(static_cast<std::size_t>(indexPath.section))
                                   .functions.at(static_cast<std::size_t>(subRow - 1));
    auto screen = screenForCode(function.code);
    // A code without a screen leaves the tap without effect.
    if (!screen) return;
    presentViewController(kit::make<kit::NavigationController>(screen), true);
}

// Stores or removes the shortcut off the main loop, then reports back on it. The work result is
// false only when the table was full, which brings up the message. Either way the screen reads
// again, so a refused tick is drawn unchecked once the reply arrives.
void AccountCenterOrderViewController::didSelectedCheckBox(kit::CheckBox& checkBox, bool checked) {
    if (!db) return;
    const std::int64_t code = checkBox.tag;
    std::weak_ptr<AccountCenterOrderViewController> weak = sharedAs<AccountCenterOrderViewController>();
    // The count is asked where the row is written, so that two ticks in a
    // row cannot both take the last place.
    kit::dispatchGlobalThen(
        [db = db, id = IDstr, code, checked] {
            db->open();
            // Removing skips the count, so a shortcut can still be taken away when the table is
            // full.
            if (!checked) {
                db->remove(id, code);
                return true;
            }
            // The test comes before the insert, so 7 stored rows admit one more and 8 refuse it.
            // With 7 stored and two quick ticks, the first makes it 8 and the second is turned
            // down.
            if (db->count() >= kMaxShortcuts) return false;
            db->insert(id, code, 1);
            return true;
        },
        [weak](bool taken) {
            // If the screen has closed meanwhile, the change stays stored, and neither the message
            // nor the new read follows.
            const auto screen = weak.lock();
            if (!screen) return;
            if (!taken) {
                kit::make<kit::AlertView>("提示", kFullMessage, std::weak_ptr<kit::AlertViewDelegate>(),
                                          std::string("确定"))
                    ->show();
            }
            // The boxes are drawn again from what the table holds.
            screen->readdata();
        });
}

}  // namespace mw
