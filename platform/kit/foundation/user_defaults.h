#pragma once

#include <cstdint>
#include <filesystem>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "kit/foundation/json.h"

namespace kit {

// The application's remembered settings: typed values per key, where a key that
// was never set is different from one set to an empty text. Values live in one
// JSON file under the sandbox's preferences folder, readable by its owner only;
// every change is written through, so nothing set is lost if the process ends.
// Each change answers whether it was stored: one the file could not take is
// not made at all, and a caller that must not lose it (a count of wrong
// tries) can act on that.
class UserDefaults {
  public:
    static UserDefaults& standard();

    // The text for key; a number answers its "%@" rendering (as the platform
    // does); nothing for any other kind or an unset key.
    std::optional<std::string> string(const std::string& key) const;
    bool setString(const std::string& key, const std::string& value);

    // The platform's readings: a text by the text rules, a number non-zero,
    // anything else (or unset) false / 0.
    bool boolValue(const std::string& key) const;
    bool setBool(const std::string& key, bool value);
    std::int64_t integer(const std::string& key) const;
    bool setInteger(const std::string& key, std::int64_t value);
    double doubleValue(const std::string& key) const;
    bool setDouble(const std::string& key, double value);

    // Any value, arrays and dictionaries included; nothing when unset.
    std::optional<Json> json(const std::string& key) const;
    // Setting JSON null removes the key, as setting nothing does on the platform.
    // Text that is not valid UTF-8 is stored with U+FFFD for each bad sequence.
    // A change the file could not take is not made in memory either, nor one
    // the file could not be read back with: a value nested kMaxJsonDepth deep.
    bool setJson(const std::string& key, const Json& value);

    bool has(const std::string& key) const;
    bool remove(const std::string& key);
    // Every key and value, in the order first set (tests read what was stored).
    Json dictionary() const;

    // Writes the file now; true when it was written.
    bool synchronize();
    // Forgets what is in memory and reads the file again from the current
    // sandbox (tests: simulates a restart, or a move to another sandbox).
    void reload();

    // The file the values persist in.
    std::filesystem::path filePath() const;

  private:
    UserDefaults();
    bool writeLocked() const;
    bool write(const Json& values) const;
    void loadLocked();

    mutable std::mutex mutex_;
    Json values_ = Json::object();
};

}  // namespace kit
