/*
 * Reads the whole file as raw bytes before parsing, and turns the JSON library's exceptions into
 * std::runtime_error with the path in front.
 */
#include "json_file.h"

#include <fstream>
#include <sstream>
#include <stdexcept>

namespace standin {

nlohmann::json readJsonFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw std::runtime_error("cannot read " + path.string());
    std::ostringstream text;
    text << in.rdbuf();
    try {
        return nlohmann::json::parse(text.str());
    } catch (const nlohmann::json::exception& error) {
        throw std::runtime_error(path.string() + ": " + error.what());
    }
}

}  // namespace standin
