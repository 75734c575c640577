/*
 * Runs a home panel made of a ticker strip in a header and a table of bid rows below it. init
 * makes both strips and starts their timers, so it has to come before addContentView, which
 * empties and refills the strip of the panel's kind and builds the table around it. Timer ticks
 * then move the strip through page, while taps on lines and rows that name a bid go to pushDetail.
 * The line counts and ids stored by addContentView are what later ticks and taps rely on.
 */
#include "home/home_list_view.h"

#include "home/full_investment_table_view_cell.h"
#include "home/investment_table_view_cell.h"
#include "invest/borrowing_details_view_controller.h"
#include "kit/ui/attributed_string.h"
#include "kit/ui/label.h"
#include "kit/ui/navigation_controller.h"
#include "screen/theme.h"
#include "screen/ui_init_method.h"

namespace mw {

namespace {

constexpr const char* kListCellIdentifier = "cate_cell";
// Where the strip sits in the header, and how many lines it can show.
constexpr double kStripTop = 15;
constexpr double kStripHeight = 40;
constexpr int kStripPages = 3;
// Where a ticker line's green run starts, after its blue one.
constexpr std::int64_t kQualityGreenOffset = 20;
constexpr std::int64_t kFullGreenOffset = 8;

// Colours `length` characters from `location`; the parts outside the text are dropped.
void colourRun(kit::AttributedString& text, const kit::Color& colour, std::int64_t location,
               std::int64_t length) {
    // A start before the text gives up the part that lies before it: location -3 with length 5
    // becomes location 0 with length 2.
    if (location < 0) {
        length += location;
        location = 0;
    }
    // Checked before the casts below, which would turn a negative length into a huge unsigned one.
    // The marks come from the caller, and an a below -2 makes the blue run's length negative.
    if (length <= 0) return;
    text.addColor(colour, {static_cast<std::size_t>(location), static_cast<std::size_t>(length)});
}

}  // namespace

HomeListView::~HomeListView() {
    // Ends the timers at once. Otherwise each would last until its next tick, up to 30 or 35 s
    // later, when its callback finds the panel gone.
    if (qualityTimer_) qualityTimer_->invalidate();
    if (fullTimer_) fullTimer_->invalidate();
}

// The panel must already be held by a shared pointer, since initView takes a weak one to it. Its
// width should be settled too: makeStrip sizes the strips once, while fillStrip and page measure
// with the width they find when they run.
void HomeListView::init() {
    initView();
}

std::shared_ptr<kit::ScrollView> HomeListView::makeStrip() const {
    const double width = bounds().width();
    auto strip = kit::make<kit::ScrollView>(kit::Rect(0, kStripTop, width, kStripHeight));
    // At a width of 320 the content is 960 by 40: three pages sideways and no taller than the
    // strip, so there is nothing to scroll vertically. A fourth line would start beyond the
    // content's end.
    strip->setContentSize({kStripPages * width, kStripHeight});
    strip->pagingEnabled = true;
    strip->scrollEnabled = true;
    strip->showsHorizontalScrollIndicator = false;
    strip->showsVerticalScrollIndicator = false;
    strip->backgroundColor = kit::Color::clear();
    strip->bounces = false;
    return strip;
}

void HomeListView::initView() {
    scrollView = makeStrip();
    scrollView1 = makeStrip();
    // The timers hold the panel weakly: a panel that goes away stops its strips.
    std::weak_ptr<HomeListView> weak = weakAs<HomeListView>();
    qualityTimer_ = kit::Timer::scheduled(kQualityTickerInterval, true, [weak](kit::Timer& timer) {
        // The locked pointer keeps the panel alive until the tick is done.
        if (auto self = weak.lock()) {
            self->scrollTimer();
        } else {
            timer.invalidate();
        }
    });
    fullTimer_ = kit::Timer::scheduled(kFullTickerInterval, true, [weak](kit::Timer& timer) {
        if (auto self = weak.lock()) {
            self->scrollTimer1();
        } else {
            timer.invalidate();
        }
    });
}

// Callers add the strip to the header first, so the badge lies over the strip's left end and the
// lines slide under it when the strip pages.
void HomeListView::addBadge(const char* top, const kit::Rect& topFrame, const char* bottom,
                            const kit::Rect& bottomFrame, const kit::Font& font) {
    auto badge = kit::make<kit::View>(kit::Rect(0, 0, 62, 55));
    badge->backgroundColor = kBorrowGreen;
    headerView1->addSubview(badge);
    const LabelLook badgeLook{
        .font = font, .textColor = kit::Color::whiteColor(), .background = std::nullopt};
    for (const auto& [text, frame] : {std::pair{top, topFrame}, std::pair{bottom, bottomFrame}}) {
        UIInitLabel(frame, badgeLook, text, badge.get());
    }
}

void HomeListView::fillStrip(kit::ScrollView& strip, const Ticker& ticker, std::int64_t greenOffset,
                             const kit::Font& plainFont,
                             void (HomeListView::*action)(kit::TapGestureRecognizer&)) {
    const double width = bounds().width();
    const auto self = sharedAs<HomeListView>();
    for (std::size_t i = 0; i < ticker.lines.size(); ++i) {
        auto label = kit::make<kit::Label>(kit::Rect(i * width + 75, 2, width - 90, 35));
        label->setFont(plainFont);
        label->textColor = kit::Color::darkGrayColor();
        label->setText(ticker.lines[i]);

        kit::AttributedString text(ticker.lines[i], kit::Font::systemFont(13), kit::Color::darkGrayColor());
        // A line without its two marks shows uncoloured.
        if (ticker.marks.size() >= 2 * i + 2) {
            // With a = 5 and b = 3 the first 7 characters turn blue. The green run is 4 long and
            // starts at 25 on the quality strip (offset 20) or at 13 on the full one (offset 8).
            const std::int64_t a = ticker.marks[2 * i];
            const std::int64_t b = ticker.marks[2 * i + 1];
            colourRun(text, kFigureBlue, 0, a + 2);
            colourRun(text, kBorrowGreen, a + greenOffset, b + 1);
        }
        label->setAttributedText(text);
        // The tap recognizer added below needs the label to take touches.
        label->userInteractionEnabled = true;
        label->setNumberOfLines(0);
        // The tag carries the line's index to the tap handlers, where openBid uses it to look up
        // the id.
        label->tag = static_cast<int>(i);
        auto tap = kit::make<kit::TapGestureRecognizer>(self, action);
        tap->numberOfTapsRequired = 1;
        tap->numberOfTouchesRequired = 1;
        label->addGestureRecognizer(tap);
        strip.addSubview(label);
    }
}

void HomeListView::addContentView(const Ticker& quality, const Ticker& full) {
    const double width = bounds().width();
    contentTableView = kit::make<kit::TableView>(bounds(), kit::TableViewStyle::Plain);
    // No separator lines below the last row.
    contentTableView->setTableFooterView(kit::make<kit::View>());
    headerView1 = kit::make<HomeHeaderView>(kit::Rect(0, 0, width, kHeaderHeight));

    if (type == kFullType) {
        // An empty id list leaves the earlier ids in place. Ids are matched to lines by index
        // alone, so both lists must be in the same order.
        if (!full.ids.empty()) fullyIdArr = full.ids;
        // The strip outlives the header it was in, so its old lines have to go first. The loop
        // walks a copy because removing a line changes the strip's own list of subviews.
        for (const auto& line : std::vector(scrollView1->subviews())) line->removeFromSuperview();
        headerView1->addSubview(scrollView1);
        addBadge("最新", kit::Rect(15, 5, 50, 30), "满标", kit::Rect(15, 21, 80, 30),
                 kit::Font::named("Helvetica-Bold", 15));
        headerView1->title->setText("TA在理财");
        if (!full.lines.empty()) {
            // This count is the length of one round of the strip in ticks. Until lines have been
            // given it stays 0, and page then keeps the strip at its start.
            fullNum_ = static_cast<std::int64_t>(full.lines.size());
            fillStrip(*scrollView1, full, kFullGreenOffset, kit::Font::systemFont(13),
                      &HomeListView::tapClick1);
        }
    } else if (type == kQualityType) {
        if (!quality.ids.empty()) qualityIdArr = quality.ids;
        for (const auto& line : std::vector(scrollView->subviews())) line->removeFromSuperview();
        headerView1->addSubview(scrollView);
        addBadge("优质", kit::Rect(14, 5, 50, 30), "借款标", kit::Rect(7, 21, 80, 30), arialBold(15));
        headerView1->title->setText("TA在借款");
        if (!quality.lines.empty()) {
            qualityNum_ = static_cast<std::int64_t>(quality.lines.size());
            fillStrip(*scrollView, quality, kQualityGreenOffset, kit::Font::boldSystemFont(13),
                      &HomeListView::tapClick);
        }
    }

    const auto self = sharedAs<HomeListView>();
    contentTableView->setTableHeaderView(headerView1);
    contentTableView->setDelegate(std::static_pointer_cast<kit::TableViewDelegate>(self));
    contentTableView->setDataSource(std::static_pointer_cast<kit::TableViewDataSource>(self));
    // With scrolling off, the panel must be tall enough for everything: three rows need 56 for the
    // header and 3 * 80 for the rows, 296 in all.
    contentTableView->scrollEnabled = false;
    addSubview(contentTableView);
}

void HomeListView::reloadListViewDataSource(std::vector<std::shared_ptr<Investment>> rows) {
    // Rows may arrive before addContentView has made the table. They are kept here and show at a
    // later reload.
    dataSource = std::move(rows);
    if (contentTableView) contentTableView->reloadData();
}

void HomeListView::layoutSubviews() {
    kit::View::layoutSubviews();
    // The argument is a copy of dataSource, so moving it back into the member leaves the same
    // rows. Rows set through fillTableWithObject, which does not reload, come into view here.
    reloadListViewDataSource(dataSource);
}

// With 5 lines the ticks go: to page 1, to page 2, rest, rest, back to page 0. With 2 lines they
// alternate between pages 0 and 1. With one line or none, each tick resets the counter at once and
// the strip stays at 0.
void HomeListView::page(kit::ScrollView& strip, int& counter, std::int64_t lines) const {
    const double width = bounds().width();
    const int old = counter++;
    if (counter >= lines) {
        counter = 0;
        strip.setContentOffset({0, 0}, true);
        return;
    }
    // Only the first three lines fit on the strip; later ticks rest on the third.
    if (old == 0) strip.setContentOffset({width, 0}, true);
    if (old == 1) strip.setContentOffset({2 * width, 0}, true);
}

void HomeListView::scrollTimer() {
    page(*scrollView, qualityCounter_, qualityNum_);
}

void HomeListView::scrollTimer1() {
    page(*scrollView1, fullCounter_, fullNum_);
}

void HomeListView::pushDetail(const std::string& borrowId, bool animated) const {
    // The screen is held weakly and may be gone, or it may have no navigation container. In both
    // cases the tap does nothing.
    const auto screen = HomeNAV.lock();
    const auto navigation = screen ? screen->navigationController() : nullptr;
    if (!navigation) return;
    auto detail = kit::make<BorrowingDetailsViewController>();
    detail->borrowID = borrowId;
    detail->hidesBottomBarWhenPushed = true;
    navigation->pushViewController(detail, animated);
}

void HomeListView::openBid(const std::vector<std::string>& ids, int line, bool animated) const {
    // A line the caller gave no id for opens nothing.
    if (line < 0 || static_cast<std::size_t>(line) >= ids.size()) return;
    pushDetail(ids[static_cast<std::size_t>(line)], animated);
}

void HomeListView::tapClick(kit::TapGestureRecognizer& recognizer) {
    if (const auto line = recognizer.view()) openBid(qualityIdArr, line->tag, false);
}

void HomeListView::tapClick1(kit::TapGestureRecognizer& recognizer) {
    if (const auto line = recognizer.view()) openBid(fullyIdArr, line->tag, true);
}

int HomeListView::numberOfRowsInSection(kit::TableView&, int) {
    return static_cast<int>(dataSource.size());
}

std::shared_ptr<kit::TableViewCell> HomeListView::cellForRowAtIndexPath(kit::TableView& table,
                                                                        const kit::IndexPath& indexPath) {
    const auto row = static_cast<std::size_t>(indexPath.row);
    // A row past the end gets a null bid instead of a read outside the list.
    const std::shared_ptr<Investment> bid = row < dataSource.size() ? dataSource[row] : nullptr;
    auto reused = table.dequeueReusableCell(kListCellIdentifier);
    if (type == kFullType) {
        // Both kinds use one reuse identifier, so the cast is what establishes the cell's class.
        // It also gives null when the queue had no cell, which leads to the same creation step.
        auto cell = std::dynamic_pointer_cast<FullInvestmentTableViewCell>(reused);
        if (!cell)
            cell = kit::make<FullInvestmentTableViewCell>(kit::TableViewCellStyle::Subtitle,
                                                          kListCellIdentifier);
        cell->separatorInset = {0, 14, 0, 14};
        cell->fillCellWithObject(bid);
        return cell;
    }
    if (type == kQualityType) {
        auto cell = std::dynamic_pointer_cast<InvestmentTableViewCell>(reused);
        if (!cell)
            cell = kit::make<InvestmentTableViewCell>(kit::TableViewCellStyle::Subtitle, kListCellIdentifier);
        cell->calculatorView->hidden = true;
        // The full-size row is taller than the panel's rows: cut it at its
        // row rather than let it spill over the next one.
        cell->clipsToBounds = true;
        cell->separatorInset = {0, 14, 0, 14};
        cell->fillCellWithObject(bid);
        return cell;
    }
    return reused ? reused
                  : kit::make<kit::TableViewCell>(kit::TableViewCellStyle::Subtitle, kListCellIdentifier);
}

double HomeListView::heightForRowAtIndexPath(kit::TableView&, const kit::IndexPath&) {
    return kRowHeight;
}

void HomeListView::didSelectRowAtIndexPath(kit::TableView& table, const kit::IndexPath& indexPath) {
    // Deselecting comes first so that the highlight also goes away on a row that opens nothing.
    table.deselectRowAtIndexPath(indexPath, true);
    const auto row = static_cast<std::size_t>(indexPath.row);
    // The bounds test has to stand before the title test, which reads the row. The rows handed to
    // the panel must not hold null pointers, as the title is read without a check.
    if (row >= dataSource.size() || dataSource[row]->title == kNoDataTitle) return;
    pushDetail(dataSource[row]->borrowId, false);
}

void HomeListView::describeExtra(kit::Json& out) const {
    out["type"] = type;
    out["rows"] = dataSource.size();
    // This is the number of lines given, which can be more than the three the strip shows.
    out["tickerLines"] = type == kFullType ? fullNum_ : qualityNum_;
}

}  // namespace mw
