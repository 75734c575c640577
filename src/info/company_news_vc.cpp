/*
 * Feeds the base page with one row per entry of a fixed table, in the table's order. The row index
 * picks the entry both for the cell and for its height, so the two always describe the same text.
 */
#include "info/company_news_vc.h"

#include <array>

#include "info/company_introduce_vc.h"
#include "info/company_news_cell.h"
#include "info/manager_introduce_vc.h"
#include "kit/ui/image.h"

namespace mw {

namespace {

struct Milestone {
    const char* date;
    const char* text;
    const char* picture;
};

// The size comes from kEntryCount, which is also the row count. Change both together: an extra
// entry does not compile, and a missing one leaves null pointers.
const std::array<Milestone, CompanyNewsVC::kEntryCount> kMilestones{{
    {"2013年11月", "Vorelia开业，Vorelia号扬帆起航", "company_ship"},
    {"2015年2月", "Vorelia平台上线", "kaiye1"},
    {"2015年12月", "Vorelia升级为Marrowell 接入第三方资金托管平台", "kaiye2"},
}};

}  // namespace

CompanyNewsVC::~CompanyNewsVC() = default;

std::shared_ptr<kit::TableViewCell> CompanyNewsVC::contentCell(kit::TableView& table, int index) {
    auto cell = std::dynamic_pointer_cast<CompanyNewsCell>(
        table.dequeueReusableCell(CompanyNewsCell::kReuseIdentifier));
    if (!cell)
        cell =
            kit::make<CompanyNewsCell>(kit::TableViewCellStyle::Default, CompanyNewsCell::kReuseIdentifier);
    // Returns a cell even for an index outside the table, just without filling it.
    if (index < 0 || index >= kEntryCount) return cell;
    const Milestone& milestone = kMilestones[static_cast<std::size_t>(index)];
    cell->timeL->setText(milestone.date);
    cell->newsImageV->image = kit::Image::named(milestone.picture);
    cell->setContentStr(milestone.text);
    return cell;
}

double CompanyNewsVC::contentHeight(int index) const {
    if (index < 0 || index >= kEntryCount) return CompanyNewsCell::kFixedHeight;
    // A text of 34 pt gives a row of 222: the picture ends at 20 + 34 + 10 + 108 = 172, which
    // leaves 50 pt free below it.
    return CompanyNewsCell::cellHeight(kMilestones[static_cast<std::size_t>(index)].text) +
           CompanyNewsCell::kFixedHeight;
}

std::array<AboutPageVC::Link, 2> CompanyNewsVC::links() const {
    return {Link{"高管介绍",
                 [] { return std::static_pointer_cast<AboutPageVC>(kit::make<ManagerIntroduceVC>()); }},
            Link{"公司介绍",
                 [] { return std::static_pointer_cast<AboutPageVC>(kit::make<CompanyIntroduceVC>()); }}};
}

}  // namespace mw
