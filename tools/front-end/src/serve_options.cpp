/*
 * Reads the arguments in one left-to-right pass that stops at the first bad one and returns its
 * message; an option given twice keeps its last value.
 */
#include "serve_options.h"

#include <charconv>

namespace frontend {

std::variant<ServeOptions, std::string> ServeOptions::parse(const std::vector<std::string>& arguments) {
    ServeOptions options;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string& name = arguments[i];
        if (name == "--help" || name == "-h") {
            // Parsing goes on, so a bad argument after this one still yields an error.
            options.help = true;
            continue;
        }
        if (name != "--serve" && name != "--server") return "unknown option " + name;
        if (i + 1 >= arguments.size()) return name + " needs a value";
        const std::string& value = arguments[++i];
        if (name == "--serve") {
            int port = -1;
            const auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), port);
            // from_chars stops at the first character that is no digit: "80x" reads as 80 with
            // `end` short of the value's end, and is refused.
            if (error != std::errc() || end != value.data() + value.size() || port < 0 || port > 65535) {
                return "--serve must be a port from 0 to 65535, not " + value;
            }
            options.servePort = port;
            continue;
        }
        std::string address = value;
        while (!address.empty() && address.back() == '/') address.pop_back();
        const bool web = address.starts_with("http://") || address.starts_with("https://");
        if (!web || address.find("://") + 3 >= address.size()) {
            return "--server must be an address such as http://127.0.0.1:8780, not " + value;
        }
        options.serverAddress = address;
    }
    return options;
}

}  // namespace frontend
