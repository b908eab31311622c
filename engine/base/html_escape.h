#pragma once
// Text put into an HTML or SVG page as it stands: the five characters that
// could start markup or end an attribute value (& < > " ') written as their
// character references, everything else unchanged. Safe inside element text
// and inside attribute values quoted with either quote.

#include <string>
#include <string_view>

namespace engine {

std::string EscapeHtml(std::string_view text);

}  // namespace engine
