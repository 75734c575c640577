#include "transfer/report_two_view_controller.h"

namespace mw {

ReportTwoViewController::~ReportTwoViewController() = default;

kit::Parameters ReportTwoViewController::reportParameters(const std::string& userId,
                                                          const std::string& reason) const {
    return {{"OPT", "69"},
            {"body", ""},
            {"sign", bidIdSign},
            {"id", userId},
            {"bidUserIdSign", debtUserIdSign},
            {"bidIdSign", ""},
            {"reason", reason}};
}

}  // namespace mw
