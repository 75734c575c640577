#pragma once

#include <string>

#include "info/about_page_vc.h"

namespace mw {

// "公司介绍": the company picture, the introduction text, and links to the
// management introduction and the memorabilia.
class CompanyIntroduceVC : public AboutPageVC {
  public:
    CompanyIntroduceVC();
    ~CompanyIntroduceVC() override;

    // The fixed introduction: headings, paragraphs and empty lines, one line break apart.
    std::string contentStr;

  protected:
    std::string pageTitle() const override { return "公司介绍"; }
    std::string pictureName() const override { return "company_introduce"; }
    int contentRowCount() const override { return 1; }
    std::shared_ptr<kit::TableViewCell> contentCell(kit::TableView& tableView, int index) override;
    double contentHeight(int index) const override;
    std::array<Link, 2> links() const override;
};

}  // namespace mw
