#pragma once

#include <string>

#include "info/about_page_vc.h"

namespace mw {

// "公司大事记": the memorabilia picture, the company's milestones oldest
// first, and links to the management introduction and the introduction.
class CompanyNewsVC : public AboutPageVC {
  public:
    static constexpr int kEntryCount = 3;

    ~CompanyNewsVC() override;

  protected:
    std::string pageTitle() const override { return "公司大事记"; }
    std::string pictureName() const override { return "event"; }
    int contentRowCount() const override { return kEntryCount; }
    std::shared_ptr<kit::TableViewCell> contentCell(kit::TableView& tableView, int index) override;
    double contentHeight(int index) const override;
    std::array<Link, 2> links() const override;
};

}  // namespace mw
