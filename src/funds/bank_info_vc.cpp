/*
 * Shows a fixed table of recharge limits under a row of headings. initData copies kLimits into
 * three parallel arrays, createView then builds the headings and the table, and the table reads
 * the arrays back by row index through the data source methods. The arrays must keep equal length,
 * since one index serves all three.
 */
#include "funds/bank_info_vc.h"

#include "common/my_string.h"
#include "funds/bank_info_cell.h"
#include "kit/ui/application.h"
#include "screen/main_screen.h"
#include "screen/theme.h"
#include "screen/ui_init_method.h"

namespace mw {

namespace {

// Amounts are kept as text and go through showMoneyIntFormatter only when a cell shows them.
struct BankLimit {
    const char* bank;
    const char* single;
    const char* day;
};

// The page lists the banks in this order.
constexpr BankLimit kLimits[] = {
    {"工商银行", "30000", "50000"},   {"农业银行", "30000", "500000"},  {"中国银行", "10000", "10000"},
    {"建设银行", "30000", "500000"},  {"邮政储蓄银行", "5000", "5000"}, {"中信银行", "30000", "1000000"},
    {"光大银行", "30000", "1000000"}, {"平安银行", "30000", "1000000"}, {"交通银行", "30000", "500000"},
    {"兴业银行", "30000", "50000"},   {"民生银行", "30000", "1000000"}, {"浦发银行", "30000", "50000"},
    {"上海银行", "5000", "50000"},
};

}  // namespace

BankInfoVC::~BankInfoVC() = default;

void BankInfoVC::viewDidLoad() {
    BaseVC::viewDidLoad();
    initData();
    createView();
}

void BankInfoVC::initData() {
    // Cleared first, so a second call does not list the 13 banks twice.
    bankNameArr.clear();
    oneTimeMoneyArr.clear();
    dayMoneyArr.clear();
    for (const auto& limit : kLimits) {
        bankNameArr.emplace_back(limit.bank);
        oneTimeMoneyArr.emplace_back(limit.single);
        dayMoneyArr.emplace_back(limit.day);
    }
}

void BankInfoVC::createView() {
    setTitle(infoTitle.empty() ? kDefaultTitle : infoTitle);
    const kit::Size screen = mainScreenSize();
    // The same third that BankInfoCell uses, so each heading stands over its column.
    const double third = screen.width / 3;

    auto header = UIInitView(view(), kit::Color::clear(), kit::Rect(0, 0, screen.width, 50));
    const char* columns[] = {"银行名称", "单笔(元)", "单日(元)"};
    for (int i = 0; i < 3; ++i) {
        UIInitLabel(kit::Rect(i * third, 20, third, 20),
                    LabelLook{.font = kit::Font::systemFont(12),
                              .textColor = kHintGrey,
                              .alignment = kit::TextAlignment::Center},
                    std::string(columns[i]), header.get());
    }

    auto self = sharedAs<BankInfoVC>();
    // Starts at 50, right below the headings, and takes the rest of the screen's height.
    tableView = UIInitTableView(view(), self, self, kit::TableViewStyle::Plain,
                                kit::TableViewCellSeparatorStyle::SingleLine,
                                kit::Rect(0, 50, screen.width, screen.height - 50));
    tableView->backgroundColor = kit::Color::clear();
}

int BankInfoVC::numberOfRowsInSection(kit::TableView&, int) {
    return static_cast<int>(bankNameArr.size());
}

std::shared_ptr<kit::TableViewCell> BankInfoVC::cellForRowAtIndexPath(kit::TableView& table,
                                                                      const kit::IndexPath& indexPath) {
    auto cell = std::dynamic_pointer_cast<BankInfoCell>(table.dequeueReusableCell(kCellIdentifier));
    if (!cell) {
        cell = kit::make<BankInfoCell>(kit::TableViewCellStyle::Default, kCellIdentifier);
        cell->selectionStyle = kit::TableViewCellSelectionStyle::None;
    }
    const auto row = static_cast<std::size_t>(indexPath.row);
    // One test covers the three arrays, as initData fills them together; a negative row turns into
    // a huge std::size_t and is caught here too.
    if (row >= bankNameArr.size()) return cell;
    cell->bankNameL->setText(bankNameArr[row]);
    cell->oneMoneyL->setText(MyString::showMoneyIntFormatter(oneTimeMoneyArr[row]));
    cell->dayMoneyL->setText(MyString::showMoneyIntFormatter(dayMoneyArr[row]));
    return cell;
}

}  // namespace mw
