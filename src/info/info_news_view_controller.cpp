#include "info/info_news_view_controller.h"

namespace mw {

InfoNewsViewController::~InfoNewsViewController() = default;

}  // namespace mw
