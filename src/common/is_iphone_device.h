#pragma once

#include <string>

namespace mw {

// The marketing name of the hardware the application runs on.
class IsiPhoneDevice {
  public:
    // The name for this machine's model identifier (the system's machine name).
    static std::string deviceString();
    // The name for a model identifier ("iPhone7,2" → "iPhone 6"); an identifier
    // the table does not know comes back unchanged.
    static std::string deviceString(const std::string& identifier);
};

}  // namespace mw
