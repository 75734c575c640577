#pragma once

#include <fcntl.h>
#include <gio/gio.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "kit/foundation/files.h"

extern char** environ;

namespace kit::testing {

// A Secret Service of the test's own: a private session bus that starts
// nothing by itself, and a keyring daemon on it whose login keyring is made
// unlocked, with its files in `folder`. Every wait is on a daemon answering
// (its address printed, its start-up process ending, its name owned), so a missing or broken
// daemon fails the start at once rather than after a timeout. The process's
// environment names the bus until the session ends.
class SecretServiceSession {
  public:
    explicit SecretServiceSession(const std::filesystem::path& folder) : folder_(folder) { start(); }
    ~SecretServiceSession() {
        if (bus_ > 0) {
            ::kill(bus_, SIGTERM);
            ::waitpid(bus_, nullptr, 0);
        }
        restore("DBUS_SESSION_BUS_ADDRESS", savedAddress_);
        restore("XDG_RUNTIME_DIR", savedRuntime_);
    }
    SecretServiceSession(const SecretServiceSession&) = delete;
    SecretServiceSession& operator=(const SecretServiceSession&) = delete;

    // Empty when the service is up; else why it could not be started.
    const std::string& failure() const { return failure_; }

    // Locks the default keyring, as the desktop does on a screen lock or
    // after a login that did not unlock it. True when the service did.
    bool lockKeyring() const {
        const auto caller = program("gdbus");
        if (!caller || address_.empty()) return false;
        posix_spawn_file_actions_t actions;
        ::posix_spawn_file_actions_init(&actions);
        ::posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
        const pid_t calling =
            spawn({*caller, "call", "--address", address_, "--dest", "org.freedesktop.secrets",
                   "--object-path", "/org/freedesktop/secrets", "--method",
                   "org.freedesktop.Secret.Service.Lock", "['/org/freedesktop/secrets/aliases/default']"},
                  &actions, environ);
        ::posix_spawn_file_actions_destroy(&actions);
        int status = 0;
        return calling > 0 && ::waitpid(calling, &status, 0) == calling && WIFEXITED(status) &&
               WEXITSTATUS(status) == 0;
    }

    // Unlocks it with its password, as the desktop's own prompt would. The
    // password travels in a plain session, which lives on one connection:
    // both calls go through a connection of this function's own.
    bool unlockKeyring() const {
        if (address_.empty()) return false;
        GDBusConnection* connection = g_dbus_connection_new_for_address_sync(
            address_.c_str(),
            static_cast<GDBusConnectionFlags>(G_DBUS_CONNECTION_FLAGS_AUTHENTICATION_CLIENT |
                                              G_DBUS_CONNECTION_FLAGS_MESSAGE_BUS_CONNECTION),
            nullptr, nullptr, nullptr);
        if (connection == nullptr) return false;
        bool unlocked = false;
        GVariant* opened =
            g_dbus_connection_call_sync(connection, "org.freedesktop.secrets", "/org/freedesktop/secrets",
                                        "org.freedesktop.Secret.Service", "OpenSession",
                                        g_variant_new("(sv)", "plain", g_variant_new_string("")),
                                        G_VARIANT_TYPE("(vo)"), G_DBUS_CALL_FLAGS_NONE, -1, nullptr, nullptr);
        if (opened != nullptr) {
            GVariant* output = nullptr;
            const char* session = nullptr;
            g_variant_get(opened, "(v&o)", &output, &session);
            GVariant* secret =
                g_variant_new("(o@ay@ays)", session, g_variant_new_fixed_array(G_VARIANT_TYPE_BYTE, "", 0, 1),
                              g_variant_new_fixed_array(G_VARIANT_TYPE_BYTE, kPassword,
                                                        std::char_traits<char>::length(kPassword), 1),
                              "text/plain");
            GVariant* answer = g_dbus_connection_call_sync(
                connection, "org.freedesktop.secrets", "/org/freedesktop/secrets",
                "org.gnome.keyring.InternalUnsupportedGuiltRiddenInterface", "UnlockWithMasterPassword",
                g_variant_new("(o@(oayays))", "/org/freedesktop/secrets/collection/login", secret), nullptr,
                G_DBUS_CALL_FLAGS_NONE, -1, nullptr, nullptr);
            unlocked = answer != nullptr;
            if (answer != nullptr) g_variant_unref(answer);
            if (output != nullptr) g_variant_unref(output);
            g_variant_unref(opened);
        }
        g_dbus_connection_close_sync(connection, nullptr, nullptr);
        g_object_unref(connection);
        return unlocked;
    }

  private:
    static std::optional<std::string> program(const char* name) {
        const char* path = std::getenv("PATH");
        std::string folders = path != nullptr ? path : "/usr/bin:/bin";
        for (std::size_t start = 0; start <= folders.size();) {
            const std::size_t end = std::min(folders.find(':', start), folders.size());
            const auto candidate = std::filesystem::path(folders.substr(start, end - start)) / name;
            if (::access(candidate.c_str(), X_OK) == 0) return candidate.string();
            start = end + 1;
        }
        return std::nullopt;
    }
    static std::optional<std::string> saved(const char* name) {
        const char* value = std::getenv(name);
        return value != nullptr ? std::optional<std::string>(value) : std::nullopt;
    }
    static void restore(const char* name, const std::optional<std::string>& value) {
        if (value) {
            ::setenv(name, value->c_str(), 1);
        } else {
            ::unsetenv(name);
        }
    }
    static pid_t spawn(const std::vector<std::string>& arguments, const posix_spawn_file_actions_t* actions,
                       char** environment) {
        std::vector<char*> argv;
        for (const auto& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
        argv.push_back(nullptr);
        pid_t pid = 0;
        return ::posix_spawn(&pid, argv[0], actions, nullptr, argv.data(), environment) == 0 ? pid : -1;
    }

    void start() {
        const auto busDaemon = program("dbus-daemon");
        const auto keyring = program("gnome-keyring-daemon");
        if (!busDaemon || !keyring) {
            failure_ =
                "no dbus-daemon or gnome-keyring-daemon on PATH (Debian's dbus-daemon and gnome-keyring)";
            return;
        }
        const auto runtime = folder_ / "run";
        const auto data = folder_ / "data";
        const auto config = folder_ / "bus.conf";
        if (!kit::files::createDirectories(runtime) || !kit::files::createDirectories(data) ||
            ::chmod(runtime.c_str(), 0700) != 0 ||
            !kit::files::writeFile(
                config, "<busconfig><type>session</type><listen>unix:dir=" + runtime.string() +
                            "</listen><auth>EXTERNAL</auth><policy context=\"default\">"
                            "<allow send_destination=\"*\" eavesdrop=\"true\"/>"
                            "<allow eavesdrop=\"true\"/><allow own=\"*\"/></policy></busconfig>")) {
            failure_ = "cannot lay out " + folder_.string();
            return;
        }

        // The bus prints its address on a pipe once it listens.
        int address[2];
        if (::pipe(address) != 0) {
            failure_ = "no pipe";
            return;
        }
        posix_spawn_file_actions_t actions;
        ::posix_spawn_file_actions_init(&actions);
        ::posix_spawn_file_actions_adddup2(&actions, address[1], STDOUT_FILENO);
        ::posix_spawn_file_actions_addclose(&actions, address[0]);
        // It complains of limits it may not raise in a container; nothing to act on.
        ::posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
        bus_ = spawn(
            {*busDaemon, "--config-file=" + config.string(), "--nofork", "--nopidfile", "--print-address=1"},
            &actions, environ);
        ::posix_spawn_file_actions_destroy(&actions);
        ::close(address[1]);
        std::string line;
        char c = 0;
        while (::read(address[0], &c, 1) == 1 && c != '\n') line += c;
        ::close(address[0]);
        if (bus_ <= 0 || line.empty()) {
            failure_ = "dbus-daemon did not start";
            return;
        }

        address_ = line;
        savedAddress_ = saved("DBUS_SESSION_BUS_ADDRESS");
        savedRuntime_ = saved("XDG_RUNTIME_DIR");
        ::setenv("DBUS_SESSION_BUS_ADDRESS", line.c_str(), 1);
        ::setenv("XDG_RUNTIME_DIR", runtime.c_str(), 1);

        // The keyring's start-up process ends once the daemon owns its name on
        // the bus; an empty standard input is the login keyring's password.
        std::vector<std::string> variables{
            "DBUS_SESSION_BUS_ADDRESS=" + line, "XDG_RUNTIME_DIR=" + runtime.string(),
            "XDG_DATA_HOME=" + data.string(), "HOME=" + folder_.string(), "PATH=/usr/bin:/bin"};
        std::vector<char*> environment;
        for (auto& variable : variables) environment.push_back(variable.data());
        environment.push_back(nullptr);
        int password[2];
        if (::pipe(password) != 0) {
            failure_ = "no pipe";
            return;
        }
        ::posix_spawn_file_actions_init(&actions);
        ::posix_spawn_file_actions_adddup2(&actions, password[0], STDIN_FILENO);
        ::posix_spawn_file_actions_addclose(&actions, password[1]);
        ::posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
        const pid_t starter = spawn({*keyring, "--unlock", "--components=secrets", "--daemonize"}, &actions,
                                    environment.data());
        ::posix_spawn_file_actions_destroy(&actions);
        ::close(password[0]);
        // The login keyring is made with this password, and unlocked.
        const std::string secret = kPassword;
        const bool told =
            ::write(password[1], secret.data(), secret.size()) == static_cast<ssize_t>(secret.size());
        ::close(password[1]);
        int status = 0;
        if (!told || starter <= 0 || ::waitpid(starter, &status, 0) != starter || !WIFEXITED(status) ||
            WEXITSTATUS(status) != 0) {
            failure_ = "gnome-keyring-daemon did not start";
            return;
        }
        // The start-up process may end before the daemon's secrets component
        // owns its name: wait for the name itself to appear on the bus. The
        // bound only ends a wait on a daemon that broke; it answers at once.
        const auto watcher = program("gdbus");
        if (!watcher) {
            failure_ = "no gdbus on PATH (Debian's libglib2.0-bin)";
            return;
        }
        const pid_t waiting =
            spawn({*watcher, "wait", "--address", line, "--timeout", "120", "org.freedesktop.secrets"},
                  nullptr, environ);
        if (waiting <= 0 || ::waitpid(waiting, &status, 0) != waiting || !WIFEXITED(status) ||
            WEXITSTATUS(status) != 0) {
            failure_ = "the keyring daemon never took its name on the bus";
        }
    }

    static constexpr const char* kPassword = "test session";

    std::filesystem::path folder_;
    pid_t bus_ = -1;
    std::string address_;
    std::optional<std::string> savedAddress_;
    std::optional<std::string> savedRuntime_;
    std::string failure_;
};

}  // namespace kit::testing
