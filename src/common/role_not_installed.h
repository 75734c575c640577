#pragma once

#include <stdexcept>
#include <string>

namespace mw {

// What a process-wide role (the session, the navigator, the screen factory)
// throws when it is used before anybody installed one: the program installs
// them all at start-up, so reaching one that is missing is a wiring fault to
// be seen, not a state to be read as "nobody signed in" or "no tabs".
class RoleNotInstalled : public std::logic_error {
  public:
    explicit RoleNotInstalled(const std::string& role);

    // The role's name, as its class calls itself (e.g. "Session").
    const std::string& role() const { return role_; }

  private:
    std::string role_;
};

}  // namespace mw
