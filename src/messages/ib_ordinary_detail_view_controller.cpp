/*
 * Gives the inbox letter's detail screen its out-of-line destructor.
 */
#include "messages/ib_ordinary_detail_view_controller.h"

namespace mw {

IBOrdinaryDetailViewController::~IBOrdinaryDetailViewController() = default;

}  // namespace mw
