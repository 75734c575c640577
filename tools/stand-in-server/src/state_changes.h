#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace standin {

// One operation that changes money, the account or the server's records.
struct StateChange {
    std::string code;
    std::string what;
};

// Which of the operations the server answers write: the one table the
// server's operations and the checks of the client's requests share. Every
// other operation only reads (an SMS code counts as a write: each request
// sends one and replaces the code before).
const std::vector<StateChange>& stateChangingOperations();
bool changesState(std::string_view code);

// The addresses besides the service path that take a write (the picture
// uploads, the checkout's settlement, the escrow authorisation).
const std::vector<std::string>& stateChangingPaths();

}  // namespace standin
