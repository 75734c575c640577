#include "invest/ask_borrower_view_controller.h"

namespace mw {

AskBorrowerViewController::~AskBorrowerViewController() = default;

}  // namespace mw
