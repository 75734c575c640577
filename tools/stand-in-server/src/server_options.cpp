/*
 * Reads the command line in one pass, filling an options value that starts with the default data
 * folder and settings file. Flags are handled first, then the names that take a value; the first
 * mistake ends the pass with its text in place of the options. A repeated option overwrites the
 * earlier one.
 */
#include "server_options.h"

#include <charconv>

#include "data_files.h"
#include "key_settings.h"
#include "stand_in_server.h"

namespace standin {

std::variant<ServerOptions, std::string> ServerOptions::parse(const std::vector<std::string>& arguments) {
    ServerOptions options;
    options.dataDirectory = DataFiles::defaultDirectory();
    options.settingsFile = KeySettings::defaultFile();
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string& name = arguments[i];
        if (name == "--help" || name == "-h") {
            // The pass goes on, so a mistake after --help still returns an error text.
            options.help = true;
            continue;
        }
        if (name == "--reply-control") {
            options.replyControl = true;
            continue;
        }
        if (name == "--records-oldest-first") {
            options.recordsOldestFirst = true;
            continue;
        }
        // Tested before a value is fetched, so a mistyped name at the end is reported as unknown
        // and not as lacking a value.
        if (name != "--host" && name != "--port" && name != "--data" && name != "--settings" &&
            name != "--images" && name != "--captcha-seed") {
            return "unknown option " + name;
        }
        if (i + 1 >= arguments.size()) return name + " needs a value";
        // Takes the next argument whatever it looks like and steps past it, so "--data --help"
        // names a folder "--help".
        const std::string& value = arguments[++i];
        if (name == "--host") {
            if (!StandInServer::isLoopbackHost(value))
                return "--host must be a loopback address, not " + value;
            options.host = value;
        } else if (name == "--port") {
            int port = -1;
            const auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), port);
            // from_chars stops at the first character it can't use, so the end is compared too:
            // "80x" yields 80 but is refused.
            if (error != std::errc() || end != value.data() + value.size() || port < 0 || port > 65535) {
                return "--port must be a number from 0 to 65535, not " + value;
            }
            options.port = port;
        } else if (name == "--captcha-seed") {
            std::uint64_t seed = 0;
            const auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), seed);
            if (error != std::errc() || end != value.data() + value.size()) {
                return "--captcha-seed must be a whole number, not " + value;
            }
            options.captchaSeed = seed;
        } else if (name == "--data") {
            options.dataDirectory = value;
        } else if (name == "--settings") {
            options.settingsFile = value;
        } else {
            options.imagesDirectory = value;
        }
    }
    return options;
}

}  // namespace standin
