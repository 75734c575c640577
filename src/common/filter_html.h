#pragma once

#include <string>
#include <string_view>

namespace mw {

// A description from the server as plain text: every tag ("<" up to the next
// ">", that ">" included) and every "&nbsp;" dropped, the text between the
// tags kept in its order. Each tag is removed wherever it recurs; an "<"
// with no ">" after it stays as text.
std::string filterHTML(std::string_view html);

}  // namespace mw
