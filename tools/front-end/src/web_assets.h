#pragma once

#include <optional>
#include <string_view>
#include <vector>

namespace frontend {

// The page's files (tools/front-end/web), built into the program so that it
// serves them from wherever it runs.
class WebAssets {
  public:
    struct File {
        // From the web folder, with a leading "/": "/index.html".
        std::string_view path;
        std::string_view content;
    };

    // Every file, in the order the build found them.
    static const std::vector<File>& files();
    // The file served at `path` ("/" is "/index.html"); nullopt for any other.
    static std::optional<File> find(std::string_view path);
    // By the file's extension; "application/octet-stream" for one not known.
    static std::string_view contentType(std::string_view path);
};

}  // namespace frontend
