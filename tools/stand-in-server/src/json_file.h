#pragma once

#include <filesystem>
#include <nlohmann/json.hpp>

namespace standin {

// The JSON document in a file. Throws std::runtime_error naming the file when
// it cannot be read or does not parse.
nlohmann::json readJsonFile(const std::filesystem::path& path);

}  // namespace standin
