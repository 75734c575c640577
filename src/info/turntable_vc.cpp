/*
 * Gives the shared event page this game's title and path.
 */
#include "info/turntable_vc.h"

namespace mw {

TurntableVC::TurntableVC() : EventPageVC(kTitle, kPath) {}

TurntableVC::~TurntableVC() = default;

}  // namespace mw
