/*
 * Fills a scrolling screen with two list panels from data written out here as constants. demoBids
 * turns a JSON literal into investments, and viewDidLoad passes them with both sets of ticker
 * lines to a panel sized by its number of rows. A running offset places each panel below the one
 * before and ends as the height of the scroll content. The tickers name bids by the ids used in
 * the JSON, so change an id in both places.
 */
#include "home_list_view_host.h"

#include <string>
#include <vector>

#include "kit/foundation/json.h"

namespace frontend {

namespace {

// Bids of the stand-in server's catalogue, as its lists send them, with the
// pictures the list cells draw.
std::vector<std::shared_ptr<mw::Investment>> demoBids(const char* items) {
    const kit::Json list = kit::parseJson(items);
    std::vector<std::shared_ptr<mw::Investment>> bids;
    // Numbering restarts with each call, so the first bid of either list gets /images/bid1.png and
    // the second /images/bid2.png.
    int picture = 1;
    for (const kit::Value& item : kit::Value(list).items()) {
        auto bid = mw::Investment::fromListItem(item);
        bid->imgurl = "/images/bid" + std::to_string(picture++) + ".png";
        bid->levelStr = "/images/credit_level.png";
        bid->isQuality = true;
        // The participants are a bare number in the JSON, unlike the quoted fields, so they are
        // turned into text here.
        bid->numStr = kit::describe(item["participants"]);
        bids.push_back(bid);
    }
    return bids;
}

// loan_schedule is the invested share of the amount in percent and is not computed here, so keep
// them in step: 22750 of 50000 is 45.5.
constexpr const char* kQualityBids = R"([
    {"id": "2001", "title": "个人消费周转借款", "amount": "50000.00", "apr": "12.5", "period": "6",
     "period_unit": "0", "loan_schedule": "45.5", "has_invested_amount": "22750.00",
     "repay_name": "按月等额本息", "participants": 23},
    {"id": "2003", "title": "车辆抵押短期周转", "amount": "80000.00", "apr": "11", "period": "45",
     "period_unit": "1", "loan_schedule": "72", "has_invested_amount": "57600.00",
     "repay_name": "到期还本付息", "participants": 41}])";

constexpr const char* kFullBids = R"([
    {"id": "2002", "title": "小微企业经营贷款第18期", "amount": "300000.00", "apr": "13.2", "period": "12",
     "period_unit": "0", "loan_schedule": "100", "has_invested_amount": "300000.00",
     "repay_name": "按月付息，到期还本", "participants": 156},
    {"id": "2004", "title": "房产抵押经营借款", "amount": "1500000.00", "apr": "10.8", "period": "1",
     "period_unit": "-1", "loan_schedule": "100", "has_invested_amount": "1500000.00",
     "repay_name": "按月付息，到期还本", "participants": 1288}])";

// Borrowings: the user blue (a = 11), the amount green from a + 20.
mw::HomeListView::Ticker borrowings() {
    // Lines, number pairs and bid ids run in the same order, one pair and one id to a line. A
    // pair's second number is one less than the digits of the amount: 50000 gives 4.
    return {{"用户138****5678成功发布「个人消费周转借款」，金额为50000元",
             "用户136****2231成功发布「车辆抵押短期周转」，金额为80000元",
             "用户159****0087成功发布「小微企业经营贷款」，金额为30000元"},
            {11, 4, 11, 4, 11, 4},
            {"2001", "2003", "2002"}};
}

// Investments: the user blue (a = 11), the amount green from a + 8.
mw::HomeListView::Ticker investments() {
    // The second numbers vary with the amounts: 5000 gives 3, 12000 gives 4 and 800 gives 2.
    return {{"用户139****1024刚刚成功投资5000元", "用户187****6650刚刚成功投资12000元",
             "用户135****3302刚刚成功投资800元"},
            {11, 3, 11, 4, 11, 2},
            {"2002", "2004", "2002"}};
}

}  // namespace

HomeListViewHost::~HomeListViewHost() = default;

void HomeListViewHost::viewDidLoad() {
    mw::PlainViewController::viewDidLoad();
    // Below the bar, as the client's screens are.
    edgesForExtendedLayout = kit::RectEdgeNone;
    setTitle("首页列表");
    const auto root = view();
    root->backgroundColor = kit::Color::whiteColor();
    page = kit::make<kit::ScrollView>(root->bounds());
    page->autoresizingMask = kit::AutoresizingMask::FlexibleWidth | kit::AutoresizingMask::FlexibleHeight;
    root->addSubview(page);

    const double width = root->bounds().width();
    const auto self = sharedAs<HomeListViewHost>();
    double top = 0;
    auto addPanel = [&](int type, std::vector<std::shared_ptr<mw::Investment>> rows) {
        // Taken before the rows are moved into the panel below, since their count is not to be
        // relied on afterwards.
        const double height = mw::HomeListView::kHeaderHeight + rows.size() * mw::HomeListView::kRowHeight;
        auto panel = kit::make<mw::HomeListView>(kit::Rect(0, top, width, height), type);
        panel->HomeNAV = self;
        panel->addContentView(borrowings(), investments());
        panel->fillTableWithObject(std::move(rows));
        page->addSubview(panel);
        top += height + 10;
        return panel;
    };
    qualityList = addPanel(mw::HomeListView::kQualityType, demoBids(kQualityBids));
    fullList = addPanel(mw::HomeListView::kFullType, demoBids(kFullBids));
    // top already includes the gap of 10 after the last panel, so the content ends 10 below it.
    page->setContentSize({width, top});
}

}  // namespace frontend
