/*
 * Looks up a readable device name by the machine identifier the system reports. The overload
 * without arguments asks uname() and hands the result to the table lookup.
 */
#include "common/is_iphone_device.h"

#include <sys/utsname.h>

#include <map>

namespace mw {

std::string IsiPhoneDevice::deviceString() {
    struct utsname system {};
    // uname() returns 0 on success. On failure the empty identifier is looked up, matches no entry
    // and comes back as an empty name.
    if (::uname(&system) != 0) return deviceString(std::string());
    return deviceString(std::string(system.machine));
}

std::string IsiPhoneDevice::deviceString(const std::string& identifier) {
    // Built once, on the first call. Keys must match exactly, so a model needs its own entry for
    // each identifier, as "iPhone5,1" and "iPhone5,2" show.
    static const std::map<std::string, std::string> names = {
        {"iPhone1,1", "iPhone 1G"},
        {"iPhone1,2", "iPhone 3G"},
        {"iPhone2,1", "iPhone 3GS"},
        {"iPhone3,1", "iPhone 4"},
        {"iPhone4,1", "iPhone 4s"},
        {"iPhone5,1", "iPhone 5"},
        {"iPhone5,2", "iPhone 5"},
        {"iPhone5,3", "iPhone 5c"},
        {"iPhone5,4", "iPhone 5c"},
        {"iPhone6,1", "iPhone 5s"},
        {"iPhone6,2", "iPhone 5s"},
        // Written so in the names the launch advert looks for.
        {"iPhone7,1", "iPhone6 Plus"},
        {"iPhone7,2", "iPhone 6"},
        {"iPhone3,2", "Verizon iPhone 4"},
        {"iPod1,1", "iPod Touch 1G"},
        {"iPod2,1", "iPod Touch 2G"},
        {"iPod3,1", "iPod Touch 3G"},
        {"iPod4,1", "iPod Touch 4G"},
        {"iPad1,1", "iPad"},
        {"iPad2,1", "iPad 2 (WiFi)"},
        {"iPad2,2", "iPad 2 (GSM)"},
        {"iPad2,3", "iPad 2 (CDMA)"},
        {"i386", "Simulator"},
        {"x86_64", "Simulator"},
    };
    const auto found = names.find(identifier);
    return found == names.end() ? identifier : found->second;
}

}  // namespace mw
