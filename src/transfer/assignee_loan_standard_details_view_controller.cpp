/*
 * Supplies the fixed description from which the shared loan details page works on the assignee's
 * side: title, operation, id key and eleven rendering rules.
 */
#include "transfer/assignee_loan_standard_details_view_controller.h"

namespace mw {

const LoanStandardDetailsViewController::Side& AssigneeLoanStandardDetailsViewController::assigneeSide() {
    // Built on the first call and then shared by all instances, so the returned reference stays
    // valid. The rules name no field; their order carries the meaning.
    static const Side side{"受让的借款标详情",
                           "57",
                           "signId",
                           {{
                               {Rendering::Described, ""},
                               {Rendering::Described, ""},
                               {Rendering::Described, ""},
                               {Rendering::Described, ""},
                               {Rendering::TwoDecimals, ""},
                               {Rendering::Percent, ""},
                               {Rendering::Described, "0"},
                               {Rendering::Described, "0"},
                               {Rendering::Described, "0"},
                               {Rendering::ToTheSecond, ""},
                               {Rendering::Described, "0"},
                           }}};
    return side;
}

}  // namespace mw
