#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace kit {

// Header fields in the order they were set. Names compare without regard to
// case, as HTTP requires; setting a name again replaces its value.
class HttpHeaders {
  public:
    using Field = std::pair<std::string, std::string>;

    void set(std::string name, std::string value);
    // Adds a field even when the name is already there (a response may repeat one).
    void add(std::string name, std::string value);
    void remove(std::string_view name);
    std::optional<std::string> get(std::string_view name) const;
    bool has(std::string_view name) const { return get(name).has_value(); }
    void clear() { fields_.clear(); }

    const std::vector<Field>& fields() const { return fields_; }
    bool empty() const { return fields_.empty(); }
    std::size_t size() const { return fields_.size(); }

  private:
    std::vector<Field> fields_;
};

bool equalsIgnoringCase(std::string_view a, std::string_view b);

}  // namespace kit
