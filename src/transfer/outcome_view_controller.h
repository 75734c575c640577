#pragma once

#include <memory>
#include <string>
#include <vector>

#include "kit/ui/table_view.h"
#include "screen/plain_view_controller.h"

namespace mw {

// What every page that tells where one of the user's creditor rights stands
// shares: the blue bar titled "详情" with its back item, the grey page and,
// at the bottom, the two-row table that leads to the right's details and to
// the loan behind it. A page is on one side of the deal: the transferor's
// pages hand their transfer's `sign` to the transfer-side screens, the
// assignee's pages their `signId` to the assignee-side ones.
class OutcomeViewController : public PlainViewController,
                              public kit::TableViewDataSource,
                              public kit::TableViewDelegate {
  public:
    enum class Side { Transfer, Assignee };

    static constexpr const char* kTitle = "详情";
    static constexpr const char* kCellIdentifier = "cellid";
    static constexpr double kTableHeight = 70;
    // The table's top lies this far above the view's bottom.
    static constexpr double kTableRise = 75;
    static constexpr double kRowHeight = 30;
    static constexpr double kSectionGap = 2;

    ~OutcomeViewController() override;

    Side side() const { return side_; }
    // The transfer's sign or the assignment's signId, handed on unchanged.
    virtual const std::string& handedOn() const = 0;

    // The titles of the two details rows, by side.
    std::vector<std::string> dataArr;
    std::shared_ptr<kit::TableView> detailsTable;

    void initNavigationBar();
    // Pops, animated.
    void backClick();

    int numberOfSectionsInTableView(kit::TableView& tableView) override;
    int numberOfRowsInSection(kit::TableView& tableView, int section) override;
    std::shared_ptr<kit::TableViewCell> cellForRowAtIndexPath(kit::TableView& tableView,
                                                              const kit::IndexPath& indexPath) override;
    double heightForRowAtIndexPath(kit::TableView& tableView, const kit::IndexPath& indexPath) override;
    double heightForHeaderInSection(kit::TableView& tableView, int section) override;
    double heightForFooterInSection(kit::TableView& tableView, int section) override;
    // Section 0 pushes the right's details, section 1 the loan's.
    void didSelectRowAtIndexPath(kit::TableView& tableView, const kit::IndexPath& indexPath) override;

  protected:
    explicit OutcomeViewController(Side side);

    // Fills dataArr for the page's side.
    void initDetailsRows();
    // The page's grey background.
    void paintBackground();
    // The details table at the bottom of the view; a page with more link rows
    // than the two gives the table's height and how far above the bottom it starts.
    void addDetailsTable(double rise = kTableRise, double height = kTableHeight);
    // The details table at `frame`, kept as wide as the view.
    void addDetailsTable(const kit::Rect& frame);
    // The screen a details row opens: 0 the right's details, 1 the loan's.
    std::shared_ptr<kit::ViewController> detailsScreen(int section) const;

  private:
    Side side_;
};

}  // namespace mw
