#include "invest/project_detail_vc.h"

namespace mw {

ProjectDetailVC::~ProjectDetailVC() = default;

}  // namespace mw
