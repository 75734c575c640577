/*
 * Shows demo bids in a plain table of two sections, full-size rows first and compact rows below.
 * Loading the view builds both bid lists and then the table, which calls back to this same object
 * for its counts, headers, heights and cells. Each callback picks its list or row kind by
 * comparing the section with the full-size one, so these choices have to stay in step. Cells are
 * reused through one identifier per row kind and filled again at each request.
 */
#include "bid_list_cells_host.h"

#include <string>

#include "home/full_investment_table_view_cell.h"
#include "home/investment_table_view_cell.h"
#include "kit/foundation/json.h"

namespace frontend {

namespace {

// Any other section counts as compact, which is sound while the table has just two.
constexpr int kFullSizeSection = 0;
// The two identifiers must differ, as each keeps cells of one class apart for reuse. "full" in the
// compact one goes with its cell class and means fully subscribed, not full-size.
constexpr const char* kFullSizeIdentifier = "investment_cell";
constexpr const char* kCompactIdentifier = "full_investment_cell";

// A bid of the stand-in server's catalogue, as its lists send it, with the
// picture, level, quality flag and participants the rows draw.
std::shared_ptr<mw::Investment> demoBid(const char* item, int picture, bool quality,
                                        const char* participants) {
    // The list item supplies the bid's terms; the fields set below are not in the demo items, so
    // they are filled in by hand. Picture 3 becomes "/images/bid3.png".
    auto bid = mw::Investment::fromListItem(kit::Value(kit::parseJson(item)));
    bid->imgurl = "/images/bid" + std::to_string(picture) + ".png";
    bid->levelStr = "/images/credit_level.png";
    bid->isQuality = quality;
    bid->numStr = participants;
    return bid;
}

}  // namespace

BidListCellsHost::~BidListCellsHost() = default;

void BidListCellsHost::viewDidLoad() {
    mw::PlainViewController::viewDidLoad();
    // Below the bar, as the client's screens are.
    edgesForExtendedLayout = kit::RectEdgeNone;
    setTitle("标的列表行");
    // The progress agrees with the amounts: 22750 of 50000 is 45.5 percent, 79920 of 80000 is
    // 99.9, and the last bid is full. Each has a different period unit, so the rows show all
    // three.
    fullSizeBids = {
        demoBid(R"({"id": "2001", "title": "个人消费周转借款", "amount": "50000.00", "apr": "12.5",
                    "period": "6", "period_unit": "0", "loan_schedule": "45.5",
                    "has_invested_amount": "22750.00", "repay_name": "按月等额本息"})",
                1, true, "23"),
        demoBid(R"({"id": "2003", "title": "车辆抵押短期周转", "amount": "80000.00", "apr": "11",
                    "period": "45", "period_unit": "1", "loan_schedule": "99.9",
                    "has_invested_amount": "79920.00", "repay_name": "到期还本付息"})",
                3, false, "41"),
        demoBid(R"({"id": "2004", "title": "房产抵押经营借款", "amount": "1500000.00", "apr": "10.8",
                    "period": "1", "period_unit": "-1", "loan_schedule": "100",
                    "has_invested_amount": "1500000.00", "repay_name": "按月付息，到期还本"})",
                4, true, "1288"),
    };
    // The second compact row is the very object that ends the full-size list, so both row kinds
    // can be compared on one bid. That list must therefore be filled first.
    compactBids = {
        demoBid(R"({"id": "2002", "title": "小微企业经营贷款第18期", "amount": "300000.00", "apr": "13.2",
                    "period": "12", "period_unit": "0", "loan_schedule": "100",
                    "has_invested_amount": "300000.00", "repay_name": "按月付息，到期还本"})",
                2, true, "156"),
        fullSizeBids.back(),
    };

    const auto self = sharedAs<BidListCellsHost>();
    tableView = kit::make<kit::TableView>(view()->bounds(), kit::TableViewStyle::Plain);
    // The frame is taken from the view's bounds at load, so the table has to stretch with the view
    // when its size changes later.
    tableView->autoresizingMask =
        kit::AutoresizingMask::FlexibleWidth | kit::AutoresizingMask::FlexibleHeight;
    // The bids are in place by now, so whenever the table first asks, the counts and rows match.
    tableView->setDataSource(std::static_pointer_cast<kit::TableViewDataSource>(self));
    tableView->setDelegate(std::static_pointer_cast<kit::TableViewDelegate>(self));
    view()->addSubview(tableView);
}

int BidListCellsHost::numberOfSectionsInTableView(kit::TableView&) {
    return 2;
}

int BidListCellsHost::numberOfRowsInSection(kit::TableView&, int section) {
    return static_cast<int>(section == kFullSizeSection ? fullSizeBids.size() : compactBids.size());
}

std::shared_ptr<kit::TableViewCell> BidListCellsHost::cellForRowAtIndexPath(kit::TableView& table,
                                                                            const kit::IndexPath& indexPath) {
    const auto row = static_cast<std::size_t>(indexPath.row);
    if (indexPath.section == kFullSizeSection) {
        // The result is null both when no cell is waiting and when the waiting one is of another
        // class; either way a new cell is made below.
        auto cell = std::dynamic_pointer_cast<mw::InvestmentTableViewCell>(
            table.dequeueReusableCell(kFullSizeIdentifier));
        if (!cell) {
            cell = kit::make<mw::InvestmentTableViewCell>(kit::TableViewCellStyle::Subtitle,
                                                          kFullSizeIdentifier);
        }
        // A reused cell may still show another bid, so it is filled every time, not just when
        // made. An index past the list's end throws from at().
        cell->fillCellWithObject(fullSizeBids.at(row));
        return cell;
    }
    auto cell = std::dynamic_pointer_cast<mw::FullInvestmentTableViewCell>(
        table.dequeueReusableCell(kCompactIdentifier));
    if (!cell) {
        cell =
            kit::make<mw::FullInvestmentTableViewCell>(kit::TableViewCellStyle::Subtitle, kCompactIdentifier);
    }
    cell->fillCellWithObject(compactBids.at(row));
    return cell;
}

// The height must follow the same section test as the cell, or a row would be laid out at the
// other kind's height.
double BidListCellsHost::heightForRowAtIndexPath(kit::TableView&, const kit::IndexPath& indexPath) {
    return indexPath.section == kFullSizeSection ? mw::InvestmentTableViewCell::kRowHeight
                                                 : mw::FullInvestmentTableViewCell::kRowHeight;
}

std::optional<std::string> BidListCellsHost::titleForHeaderInSection(kit::TableView&, int section) {
    return section == kFullSizeSection ? "投资列表行" : "满标列表行";
}

}  // namespace frontend
