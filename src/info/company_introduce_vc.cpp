/*
 * Supplies the base page with a single text row and the two links. The same contentStr feeds
 * contentCell() and contentHeight(), so the row is measured for the very text it shows.
 */
#include "info/company_introduce_vc.h"

#include "info/company_news_vc.h"
#include "info/introduce_text_cell.h"
#include "info/manager_introduce_vc.h"

namespace mw {

namespace {
constexpr const char* kIntroduction =
    "公司介绍\n"
    "\n"
    "Marrowell是一家专注于个人与小微企业借贷撮合的网络借贷信息中介平台，前身为2013年创立的Vorelia。"
    "平台为出借人与借款人提供信息发布、信用评估、借贷撮合与还款管理等服务。\n"
    "平台坚持小额分散的原则，借款项目经过资料审核与实地认证后发布，出借人可按自己的风险偏好自由选择。\n"
    "2015年起，平台接入第三方资金托管，用户资金由托管机构独立存管，平台不触碰用户资金。\n"
    "\n"
    "公司价值观\n"
    "\n"
    "诚信、透明、稳健、共赢：我们相信每一笔借贷都承载着信任，用专业与责任守护每一位用户的权益。";
}  // namespace

CompanyIntroduceVC::CompanyIntroduceVC() : contentStr(kIntroduction) {}

CompanyIntroduceVC::~CompanyIntroduceVC() = default;

std::shared_ptr<kit::TableViewCell> CompanyIntroduceVC::contentCell(kit::TableView& table, int) {
    auto cell = std::dynamic_pointer_cast<IntroduceTextCell>(
        table.dequeueReusableCell(IntroduceTextCell::kReuseIdentifier));
    if (!cell)
        cell = kit::make<IntroduceTextCell>(kit::TableViewCellStyle::Default,
                                            IntroduceTextCell::kReuseIdentifier);
    // Done for new and reused cells alike, so the row follows contentStr if it was changed in
    // between.
    cell->setContentStr(contentStr);
    return cell;
}

double CompanyIntroduceVC::contentHeight(int) const {
    return IntroduceTextCell::cellHeight(contentStr);
}

// Each link holds a function and not a page, so asking for the labels creates no screens; a page
// is made only when its function is called. The casts give the base type that Link::open returns.
std::array<AboutPageVC::Link, 2> CompanyIntroduceVC::links() const {
    return {
        Link{"高管介绍",
             [] { return std::static_pointer_cast<AboutPageVC>(kit::make<ManagerIntroduceVC>()); }},
        Link{"公司大事记", [] { return std::static_pointer_cast<AboutPageVC>(kit::make<CompanyNewsVC>()); }}};
}

}  // namespace mw
