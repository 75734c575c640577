#pragma once

#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace frontend {

// The command line of marrowell:
//   --serve PORT   also serve the browser front end on 127.0.0.1:PORT (0 for
//                  any free port); without it the client runs headless
//   --server URL   the server's base address ("http://host:port"), in place
//                  of the serverBaseAddress setting (and of paymentGatewayAddress:
//                  the stand-in server settles checkout payments too)
struct ServeOptions {
    std::optional<int> servePort;
    // Without a trailing "/", as the setting holds it.
    std::optional<std::string> serverAddress;
    bool help = false;

    static constexpr const char* kUsage = "usage: marrowell [--serve PORT] [--server http://HOST:PORT]";

    // The options, or the text of what is wrong with the arguments.
    static std::variant<ServeOptions, std::string> parse(const std::vector<std::string>& arguments);
};

}  // namespace frontend
