#pragma once

#include <filesystem>
#include <map>
#include <optional>
#include <string>

#include "kit/foundation/json.h"

namespace kit {

// The application's read-only resources (resources/): property lists as JSON,
// the image manifest, localized strings, the version and the settings.
class Bundle {
  public:
    static Bundle& main();

    // Defaults to $MW_RESOURCES, else the source tree's resources/ folder.
    const std::filesystem::path& resourcePath() const { return root_; }
    void setResourcePath(std::filesystem::path root);

    std::filesystem::path pathForResource(const std::string& name, const std::string& extension) const;
    // A property list: "name.json" under the resources; nullopt when absent or broken.
    std::optional<Json> propertyList(const std::string& name) const;
    // The localized string for key, or the key itself when none is known.
    std::string localizedString(const std::string& key) const;
    // The short version string ("CFBundleShortVersionString" of info.json).
    std::string version() const;
    // The localization the phone runs the application in, which its own
    // words on the application's screens follow: the application's
    // development region ("CFBundleDevelopmentRegion" of info.json, its one
    // localization), "en" when info.json names none.
    std::string preferredLocalization() const;

    // A setting from settings.json. An environment variable named MW_ and the
    // key in upper snake case (serverBaseAddress → MW_SERVER_BASE_ADDRESS)
    // overrides it, and so does overrideSetting() (tests).
    std::string setting(const std::string& key) const;
    void overrideSetting(const std::string& key, const std::string& value);
    void clearOverrides();

    static std::string environmentName(const std::string& key);

  private:
    Bundle();
    const Json& settings() const;
    std::filesystem::path root_;
    mutable std::optional<Json> settings_;
    mutable std::optional<Json> strings_;
    std::map<std::string, std::string> overrides_;
};

}  // namespace kit
