/*
 * Assembles XML by appending to one string, while a stack of open element names supplies the end
 * tags. Calls return the builder so they chain, and they must nest as the elements do. Only text
 * and attribute values are escaped; names and raw markup go in as given, and raw leaves the stack
 * alone.
 */
#include "esocial_sim/xml_builder.h"

#include <stdexcept>

namespace esocial_sim {

// Works in a single pass, so the ampersands it inserts are not escaped again; an entity already in
// the input is.
std::string escapeXml(std::string_view text) {
    std::string escaped;
    escaped.reserve(text.size());
    for (char c : text) {
        switch (c) {
            case '&': escaped += "&amp;"; break;
            case '<': escaped += "&lt;"; break;
            case '>': escaped += "&gt;"; break;
            case '"': escaped += "&quot;"; break;
            case '\'': escaped += "&apos;"; break;
            default: escaped += c;
        }
    }
    return escaped;
}

XmlBuilder& XmlBuilder::open(std::string_view name, Attributes attributes) {
    text_ += '<';
    text_ += name;
    for (const auto& [attribute, value] : attributes) {
        text_ += ' ';
        text_ += attribute;
        text_ += "=\"" + escapeXml(value) + '"';
    }
    text_ += '>';
    openElements_.emplace_back(name);
    return *this;
}

XmlBuilder& XmlBuilder::leaf(std::string_view name, std::string_view text) {
    open(name);
    text_ += escapeXml(text);
    return close();
}

XmlBuilder& XmlBuilder::raw(std::string_view markup) {
    text_ += markup;
    return *this;
}

XmlBuilder& XmlBuilder::close() {
    if (openElements_.empty()) throw std::logic_error("XmlBuilder: no element to close");
    text_ += "</" + openElements_.back() + '>';
    openElements_.pop_back();
    return *this;
}

// Moves the text out, so it is the builder's last call.
std::string XmlBuilder::take() {
    if (!openElements_.empty()) {
        throw std::logic_error("XmlBuilder: element left open: " + openElements_.back());
    }
    return std::move(text_);
}

}  // namespace esocial_sim
