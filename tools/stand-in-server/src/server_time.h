#pragma once

#include <chrono>
#include <string>

namespace standin {

// A moment as the server writes its clock: "yyyy-MM-dd HH:mm:ss" in GMT+0800
// (the client signs with this text as its "_t").
std::string serverTimeText(std::chrono::system_clock::time_point moment);

}  // namespace standin
