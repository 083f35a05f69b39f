/*
 * Gives read and write access by name to a TXMLLib document, with an optional current element.
 * openNode selects node_, creating the path on request. While node_ is set, names resolve below
 * it; otherwise they are dotted paths from the root. load and parse clear node_ first, because the
 * tree node_ points into is replaced. Values are stored as text: integers and booleans are parsed
 * on reading, and text that cannot be parsed gives 0 or false.
 */
#include "settings/xml_library.h"

#include "settings/text_case.h"

namespace rz {

bool TxmlLibrary::load(const std::string& fileName) {
    closeNode();
    return doc_.load(fileName);
}

void TxmlLibrary::parse(std::string_view text) {
    closeNode();
    doc_.parse(text);
}

// On failure the current element and cursor stay as they were.
bool TxmlLibrary::openNode(std::string_view path, bool create) {
    TXMLNode* node = create ? doc_.createPath(path) : doc_.find(path);
    if (!node) return false;
    node_ = node;
    cursor_ = 0;
    return true;
}

void TxmlLibrary::closeNode() {
    node_ = nullptr;
    cursor_ = 0;
}

TXMLNode* TxmlLibrary::lookup(std::string_view name) const {
    return node_ ? findBelow(node_, name) : doc_.find(name);
}

std::string TxmlLibrary::readString(std::string_view name, std::string_view def) const {
    const TXMLNode* node = lookup(name);
    return std::string(node ? std::string_view(node->text()) : def);
}

std::int32_t TxmlLibrary::readInteger(std::string_view name, std::int32_t def) const {
    const TXMLNode* node = lookup(name);
    return node ? textToInteger(node->text()) : def;
}

bool TxmlLibrary::readBoolean(std::string_view name, bool def) const {
    const TXMLNode* node = lookup(name);
    return node ? textToBoolean(node->text()) : def;
}

bool TxmlLibrary::writeString(std::string_view name, std::string_view value) {
    TXMLNode* node = node_ ? createBelow(node_, name) : doc_.createPath(name);
    if (!node) return false;
    node->setText(std::string(value));
    return true;
}

bool TxmlLibrary::writeInteger(std::string_view name, std::int32_t value) {
    return writeString(name, std::to_string(value));
}

bool TxmlLibrary::writeBoolean(std::string_view name, bool value) {
    return writeString(name, value ? "1" : "0");
}

// These readers ignore node_ and look up a direct child of the given element, with the child name
// trimmed. A null element gives the default.
std::string TxmlLibrary::readChildString(const TXMLNode* element, std::string_view child,
                                         std::string_view def) {
    const TXMLNode* node = element ? element->child(trimBlanks(child)) : nullptr;
    return std::string(node ? std::string_view(node->text()) : def);
}

std::int32_t TxmlLibrary::readChildInteger(const TXMLNode* element, std::string_view child,
                                           std::int32_t def) {
    const TXMLNode* node = element ? element->child(trimBlanks(child)) : nullptr;
    return node ? textToInteger(node->text()) : def;
}

bool TxmlLibrary::readChildBoolean(const TXMLNode* element, std::string_view child, bool def) {
    const TXMLNode* node = element ? element->child(trimBlanks(child)) : nullptr;
    return node ? textToBoolean(node->text()) : def;
}

namespace {

// Digits are gathered in 64 bits and stop above 2147483648, so "-2147483648" fits while
// "2147483648" is refused by the check after the sign. Empty text, a lone sign and any other byte
// give false.
bool parseInteger(std::string_view text, std::int32_t& value) {
    text = trimBlanks(text);
    bool negative = false;
    if (!text.empty() && (text.front() == '-' || text.front() == '+')) {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    if (text.empty()) return false;
    std::int64_t v = 0;
    for (const char c : text) {
        if (c < '0' || c > '9') return false;
        v = v * 10 + (c - '0');
        if (v > 2147483648LL) return false;
    }
    if (negative) v = -v;
    if (v > 2147483647LL) return false;
    value = static_cast<std::int32_t>(v);
    return true;
}

}  // namespace

std::int32_t TxmlLibrary::textToInteger(std::string_view text) {
    std::int32_t value = 0;
    return parseInteger(text, value) ? value : 0;
}

// "true" in any case is true; otherwise only a non-zero integer is, so "yes" gives false.
bool TxmlLibrary::textToBoolean(std::string_view text) {
    if (equalsIgnoreCase1252(trimBlanks(text), "TRUE")) return true;
    std::int32_t value = 0;
    return parseInteger(text, value) && value != 0;
}

}  // namespace rz
