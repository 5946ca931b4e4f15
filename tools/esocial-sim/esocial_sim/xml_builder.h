#pragma once

#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace esocial_sim {

// Text with the five XML special characters escaped, for element content and attribute values.
std::string escapeXml(std::string_view text);

// Writes the service's answer documents element by element, compact and without declaration,
// escaping every value on the way.
class XmlBuilder {
  public:
    using Attributes = std::initializer_list<std::pair<std::string_view, std::string_view>>;

    XmlBuilder& open(std::string_view name, Attributes attributes = {});
    XmlBuilder& leaf(std::string_view name, std::string_view text);
    // A finished document (signed events, totalizers) placed as it is.
    XmlBuilder& raw(std::string_view markup);
    XmlBuilder& close();

    // The text written so far; every opened element must have been closed.
    std::string take();

  private:
    std::string text_;
    std::vector<std::string> openElements_;
};

}  // namespace esocial_sim
