#pragma once

#include <map>
#include <string>

namespace kit {

// Request parameters: text keys to text values, iterated in key order, so that
// anything built from them (a signed query, a cache file name) is the same on
// every run.
using Parameters = std::map<std::string, std::string>;

}  // namespace kit
