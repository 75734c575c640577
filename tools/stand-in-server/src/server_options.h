#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace standin {

// The command line of stand-in-server:
//   --host ADDRESS   a loopback address (127.0.0.1 when left out)
//   --port N         0 for any free port (8780 when left out)
//   --data DIR       the demo data (the source tree's data folder)
//   --settings FILE  the client's settings, for the keys (resources/settings.json)
//   --images DIR     pictures served before the generated ones
//   --reply-control  the end-to-end journeys' bad network on request (see ReplyControl)
//   --captcha-seed N the captchas drawn from this seed, the same in every run (a
//                    fresh random one when left out), for screenshots to compare
//   --records-oldest-first  the recharge and withdrawal records listed oldest
//                    first (newest first when left out)
struct ServerOptions {
    std::string host = "127.0.0.1";
    int port = 8780;
    std::filesystem::path dataDirectory;
    std::filesystem::path settingsFile;
    std::optional<std::filesystem::path> imagesDirectory;
    bool replyControl = false;
    std::optional<std::uint64_t> captchaSeed;
    bool recordsOldestFirst = false;
    bool help = false;

    static constexpr const char* kUsage =
        "usage: stand-in-server [--host 127.0.0.1] [--port 8780] [--data DIR] [--settings FILE] "
        "[--images DIR] [--reply-control] [--captcha-seed N] [--records-oldest-first]";

    // The options, or the text of what is wrong with the arguments.
    static std::variant<ServerOptions, std::string> parse(const std::vector<std::string>& arguments);
};

}  // namespace standin
