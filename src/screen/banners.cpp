/*
 * Forwards each text unchanged to the kit's shared banner, so callers need not include the widget
 * header.
 */
#include "screen/banners.h"

#include "kit/widgets/banner.h"

namespace mw {

void showErrorBanner(const std::string& text) {
    kit::Banner::showError(text);
}

void showSuccessBanner(const std::string& text) {
    kit::Banner::showSuccess(text);
}

void showTextBanner(const std::string& text) {
    kit::Banner::showText(text);
}

}  // namespace mw
