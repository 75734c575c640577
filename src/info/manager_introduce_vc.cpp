/*
 * Supplies the rows of the management page from a table compiled into the program. contentCell
 * fills a ManagerCell and contentHeight sizes its row from the same entry, so both must treat an
 * index alike.
 */
#include "info/manager_introduce_vc.h"

#include <array>

#include "info/company_introduce_vc.h"
#include "info/company_news_vc.h"
#include "info/manager_cell.h"
#include "kit/ui/image.h"

namespace mw {

namespace {

// Points at string literals, which live as long as the program; `portrait` is an image resource
// name.
struct Manager {
    const char* portrait;
    const char* name;
    const char* position;
    const char* biography;
};

// The order here is the row order. Change kManagerCount along with the entries: too many do not
// compile, and too few leave null pointers in the last rows.
const std::array<Manager, ManagerIntroduceVC::kManagerCount> kManagers{{
    {"manager1", "林远航", "创始人、董事长",
     "毕业于复旦大学金融学专业，从业十八年，曾任职于多家商业银行的信贷与风险管理部门，2013年创立Vorelia。"},
    {"manager2", "周静怡", "首席执行官",
     "清华大学工商管理硕士，曾负责大型互联网企业的支付业务，主持平台的产品与运营。"},
    {"manager3", "陈立德", "首席风险官",
     "注册金融风险管理师，十余年个人信贷审批与贷后管理经验，建立了平台的信用评估与催收体系。"},
    {"manager4", "吴晓峰", "首席技术官",
     "浙江大学计算机硕士，曾主导证券交易系统的研发，负责平台的系统架构与信息安全。"},
    {"manager5", "郑雅琴", "财务总监",
     "中国注册会计师，曾任会计师事务所审计经理，负责公司财务管理与资金托管的对接。"},
}};

}  // namespace

ManagerIntroduceVC::~ManagerIntroduceVC() = default;

std::shared_ptr<kit::TableViewCell> ManagerIntroduceVC::contentCell(kit::TableView& table, int index) {
    auto cell =
        std::dynamic_pointer_cast<ManagerCell>(table.dequeueReusableCell(ManagerCell::kReuseIdentifier));
    if (!cell) cell = kit::make<ManagerCell>(kit::TableViewCellStyle::Default, ManagerCell::kReuseIdentifier);
    // An index outside 0 to 4 gets the cell unfilled, and contentHeight answers it with the bare
    // fixed height.
    if (index < 0 || index >= kManagerCount) return cell;
    const Manager& manager = kManagers[static_cast<std::size_t>(index)];
    // A reused cell still holds another manager, so all four parts are set each time.
    cell->managerImageV->image = kit::Image::named(manager.portrait);
    cell->nameL->setText(manager.name);
    cell->positionL->setText(manager.position);
    cell->setContentStr(manager.biography);
    return cell;
}

double ManagerIntroduceVC::contentHeight(int index) const {
    if (index < 0 || index >= kManagerCount) return ManagerCell::kFixedHeight;
    // A biography that measures 51 pt gives a row of 176.
    return ManagerCell::cellHeight(kManagers[static_cast<std::size_t>(index)].biography) +
           ManagerCell::kFixedHeight;
}

// Each link carries a function that makes its page, so neither page exists until its function is
// called.
std::array<AboutPageVC::Link, 2> ManagerIntroduceVC::links() const {
    return {
        Link{"公司介绍",
             [] { return std::static_pointer_cast<AboutPageVC>(kit::make<CompanyIntroduceVC>()); }},
        Link{"公司大事记", [] { return std::static_pointer_cast<AboutPageVC>(kit::make<CompanyNewsVC>()); }}};
}

}  // namespace mw
