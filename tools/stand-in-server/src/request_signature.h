#pragma once

#include <map>
#include <string>

namespace standin {

// The signature "_s" of a service request: the MD5 (32 lower-case hexadecimal
// digits) of every other pair, "_t" included, as "key=value" joined by "&" in
// the client's key order (UTF-16 code units), values raw, followed directly by
// the signing key.
class RequestSignature {
  public:
    // The text that is signed, before the key is appended.
    static std::string signingText(const std::map<std::string, std::string>& values);
    static std::string expected(const std::map<std::string, std::string>& values, const std::string& key);
    // Whether values["_s"] is the signature of the rest under `key`.
    static bool verify(const std::map<std::string, std::string>& values, const std::string& key);
};

}  // namespace standin
