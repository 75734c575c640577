#pragma once

#include <string>

// The transient banners screens show for results and failed checks: one
// shared banner over the key window, gone after 0.3 s plus 0.06 s per
// character (at most 5 s); a new one replaces the one showing.
namespace mw {

// A refused operation, a missing network, a failed check: "hud_error" above the text.
void showErrorBanner(const std::string& text);
// An accepted operation: "hud_success" above the text.
void showSuccessBanner(const std::string& text);
// The text alone (the login, registration and recovery screens' checks).
void showTextBanner(const std::string& text);

}  // namespace mw
