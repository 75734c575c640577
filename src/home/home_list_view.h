#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "home/home_header_view.h"
#include "kit/foundation/run_loop.h"
#include "kit/ui/gesture_recognizer.h"
#include "kit/ui/scroll_view.h"
#include "kit/ui/table_view.h"
#include "kit/ui/view.h"
#include "kit/ui/view_controller.h"
#include "screen/investment.h"

namespace mw {

// A self-contained list panel for a home page: a header with a coloured
// badge and a one-line ticker strip that pages by itself, above a table of
// bid rows that does not scroll. Kind 0 lists quality bids ("优质" / "借款标",
// a ticker of borrowings), kind 1 fully subscribed bids ("最新" / "满标", a
// ticker of investments). A ticker line or a row opens the bid's detail on
// the navigation container of HomeNAV.
//
// The strips page on repeating timers (kind 0 every 30 s, kind 1 every
// 35 s) for as long as the panel lives. A strip only ever shows its first
// three lines: from line 0 it moves to line 1, then line 2, then rests until
// as many ticks as it has lines have passed and returns to line 0.
class HomeListView : public kit::View, public kit::TableViewDataSource, public kit::TableViewDelegate {
  public:
    static constexpr int kQualityType = 0;
    static constexpr int kFullType = 1;
    static constexpr double kQualityTickerInterval = 30;
    static constexpr double kFullTickerInterval = 35;
    static constexpr double kRowHeight = 80;
    static constexpr double kHeaderHeight = 56;
    // A row with this title stands for an empty list and opens nothing.
    static constexpr const char* kNoDataTitle = "无数据";

    // The ticker of one kind. Line i is coloured by marks 2i and 2i + 1 (a
    // and b): its first a + 2 characters blue, and b + 1 characters green
    // from a + 20 (kind 0) or a + 8 (kind 1). Line i opens bid ids[i].
    struct Ticker {
        std::vector<std::string> lines;
        std::vector<std::int64_t> marks;
        std::vector<std::string> ids;
    };

    // Kinds other than 0 and 1 are not defined: their rows stay blank.
    HomeListView(const kit::Rect& frame, int type) : kit::View(frame), type(type) {}
    ~HomeListView() override;

    std::string className() const override { return "HomeListView"; }

    void init();
    // Builds the header and the table for the panel's kind; only that kind's ticker is used.
    void addContentView(const Ticker& quality, const Ticker& full);
    // The rows to show from the next reload.
    void fillTableWithObject(std::vector<std::shared_ptr<Investment>> rows) { dataSource = std::move(rows); }
    void reloadListViewDataSource(std::vector<std::shared_ptr<Investment>> rows);
    // Every layout pass reloads the table from the rows.
    void layoutSubviews() override;

    // Ticker taps: the tapped line's bid.
    void tapClick(kit::TapGestureRecognizer& recognizer);
    void tapClick1(kit::TapGestureRecognizer& recognizer);
    // One tick of the kind-0 and kind-1 strip.
    void scrollTimer();
    void scrollTimer1();

    int numberOfRowsInSection(kit::TableView& tableView, int section) override;
    std::shared_ptr<kit::TableViewCell> cellForRowAtIndexPath(kit::TableView& tableView,
                                                              const kit::IndexPath& indexPath) override;
    double heightForRowAtIndexPath(kit::TableView& tableView, const kit::IndexPath& indexPath) override;
    void didSelectRowAtIndexPath(kit::TableView& tableView, const kit::IndexPath& indexPath) override;

    void describeExtra(kit::Json& out) const override;

    const int type;
    std::vector<std::shared_ptr<Investment>> dataSource;
    std::shared_ptr<kit::TableView> contentTableView;
    std::shared_ptr<HomeHeaderView> headerView1;
    // The screen whose navigation container shows the bid detail; not owned.
    std::weak_ptr<kit::ViewController> HomeNAV;
    // The ticker strips of kind 0 and kind 1.
    std::shared_ptr<kit::ScrollView> scrollView;
    std::shared_ptr<kit::ScrollView> scrollView1;
    // The bid ids of the ticker lines of kind 0 and kind 1, by line.
    std::vector<std::string> qualityIdArr;
    std::vector<std::string> fullyIdArr;

    std::int64_t qualityNum() const { return qualityNum_; }
    std::int64_t fullNum() const { return fullNum_; }

  private:
    void initView();
    std::shared_ptr<kit::ScrollView> makeStrip() const;
    void addBadge(const char* top, const kit::Rect& topFrame, const char* bottom,
                  const kit::Rect& bottomFrame, const kit::Font& font);
    void fillStrip(kit::ScrollView& strip, const Ticker& ticker, std::int64_t greenOffset,
                   const kit::Font& plainFont, void (HomeListView::*action)(kit::TapGestureRecognizer&));
    void page(kit::ScrollView& strip, int& counter, std::int64_t lines) const;
    void openBid(const std::vector<std::string>& ids, int line, bool animated) const;
    void pushDetail(const std::string& borrowId, bool animated) const;

    std::int64_t qualityNum_ = 0;
    std::int64_t fullNum_ = 0;
    // Ticks since each strip last returned to line 0.
    int qualityCounter_ = 0;
    int fullCounter_ = 0;
    std::shared_ptr<kit::Timer> qualityTimer_;
    std::shared_ptr<kit::Timer> fullTimer_;
};

}  // namespace mw
