#pragma once

#include <string>

namespace mw {

// Hears which remembered login name the user chose in a LoginWindowTextField.
class LoginWindowDelegate {
  public:
    virtual ~LoginWindowDelegate() = default;
    virtual void shiftAccount(const std::string& name) = 0;
};

}  // namespace mw
