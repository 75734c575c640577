#pragma once

#include <memory>
#include <string>
#include <vector>

#include "kit/ui/control.h"
#include "kit/ui/scroll_view.h"
#include "kit/ui/table_view.h"
#include "screen/base_vc.h"

namespace mw {

// The project of a bid, titled "项目详情": its description and, when the bid
// has them, a strip of pledge pictures and one of investigation pictures; a
// tapped picture opens the full-screen photo browser over its whole strip.
// Sends nothing: the bid detail hands over what its own load returned.
class ProjectDetailVC : public BaseVC, public kit::TableViewDataSource, public kit::TableViewDelegate {
  public:
    static constexpr const char* kDescriptionTitle = "项目描述";
    static constexpr const char* kPledgeTitle = "抵押资料";
    static constexpr const char* kInvestigateTitle = "考察资料";
    static constexpr double kHeaderHeight = 30;
    static constexpr double kStripRowHeight = 80;
    // Below and above the description's text.
    static constexpr double kDescriptionPadding = 10;
    // A picture and the space to the next.
    static constexpr double kPictureSide = 60;
    static constexpr double kPictureStep = 70;
    // The first picture's tag; picture i is tagged kPictureTag + i.
    static constexpr int kPictureTag = 100;

    ~ProjectDetailVC() override;

    void viewDidLoad() override;

    // Inputs, set by the opener before the push.
    // The description as shown, indented.
    std::string contentStr;
    // File names of the pledge and of the investigation pictures.
    std::vector<std::string> pledgeImgArr;
    std::vector<std::string> investigateImgArr;

    // The section titles: the description's, then a title per list with names.
    std::vector<std::string> titleDataArr;
    std::shared_ptr<kit::TableView> detailTableV;
    // The strips drawn last; the browser zooms from their pictures.
    std::shared_ptr<kit::ScrollView> pledgeScrollV;
    std::shared_ptr<kit::ScrollView> investigateScrollV;

    // A picture of a strip was tapped (its button, tagged as the picture).
    void pledgeClick(kit::Control& sender);
    void investigateClick(kit::Control& sender);

    // Table.
    int numberOfSectionsInTableView(kit::TableView& tableView) override;
    int numberOfRowsInSection(kit::TableView& tableView, int section) override;
    std::shared_ptr<kit::TableViewCell> cellForRowAtIndexPath(kit::TableView& tableView,
                                                              const kit::IndexPath& indexPath) override;
    std::optional<std::string> titleForHeaderInSection(kit::TableView& tableView, int section) override;
    double heightForRowAtIndexPath(kit::TableView& tableView, const kit::IndexPath& indexPath) override;
    double heightForHeaderInSection(kit::TableView& tableView, int section) override;

  private:
    std::shared_ptr<kit::TableViewCell> stripCell(kit::TableView& tableView, bool pledge);
    std::shared_ptr<kit::ScrollView> makeStrip(const std::vector<std::string>& names, bool pledge);
    void openBrowser(const std::vector<std::string>& names, const std::shared_ptr<kit::ScrollView>& strip,
                     int index);
    std::string sectionTitle(int section) const;
};

}  // namespace mw
