#pragma once

#include <cstddef>
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace standin {

// The query of one service request, read the way the platform's server reads
// it: pairs joined by "&", each "key=value", with percent escapes decoded and
// "+" kept as it is. A query that breaks any rule is kept whole as a fault, so
// the server can answer it instead of guessing what was meant.
class ServiceQuery {
  public:
    enum class Fault {
        TooLong,        // more than kMaxBytes
        MalformedPair,  // an empty pair, a pair without "=", or an empty key
        BadEscape,      // "%" not followed by two hexadecimal digits
        NotUtf8,        // a key or value that does not decode to UTF-8 text
        DuplicateKey,   // the same key twice
    };

    // The longest query accepted.
    static constexpr std::size_t kMaxBytes = 64 * 1024;

    // The query as it came, after the "?" and without it.
    static ServiceQuery parse(std::string_view raw);
    // A query built from decoded pairs (for handlers under test).
    static ServiceQuery of(std::map<std::string, std::string> values);

    const std::optional<Fault>& fault() const { return fault_; }
    const std::map<std::string, std::string>& values() const { return values_; }
    bool has(const std::string& key) const { return values_.contains(key); }
    // The decoded value, or the empty text when the key is absent.
    std::string value(const std::string& key) const;

  private:
    std::optional<Fault> fault_;
    std::map<std::string, std::string> values_;
};

}  // namespace standin
