/*
 * Builds the element tree and reads its paths: each node owns its children and points back to its
 * parent, so depth walks those parent links up to the root, and child scans the children in
 * document order. splitPath cuts a dotted path at every dot, and parsePart trims each piece and
 * takes a trailing "[n]" off as its index.
 */
#include "settings/xml_node.h"

#include "settings/text_case.h"

namespace rz {

std::size_t TXMLNode::depth() const {
    std::size_t d = 0;
    for (const TXMLNode* p = parent_; p != nullptr; p = p->parent_) ++d;
    return d;
}

// Each child whose name matches uses up one step of index, so index 1 skips the first match and
// returns the second; too few matches give null.
TXMLNode* TXMLNode::child(std::string_view name, std::size_t index) const {
    for (const auto& c : children_) {
        if (!equalsIgnoreCase1252(c->name_, name)) continue;
        if (index == 0) return c.get();
        --index;
    }
    return nullptr;
}

TXMLNode* TXMLNode::addChild(std::string name) {
    children_.push_back(std::make_unique<TXMLNode>(std::move(name), this));
    return children_.back().get();
}

bool isValidElementName(std::string_view name) {
    if (name.empty()) return false;
    for (const char c : name) {
        if (isBlank(c)) return false;
        switch (c) {
        case '<': case '>': case '/': case '=': case '"': case '\'': case '!': case '?':
            return false;
        default:
            break;
        }
    }
    return true;
}

namespace {

// "Spieler[2]" gives name "Spieler" and index 2; "a[]" or "a[x]" keep the whole trimmed text as
// the name, with index 0.
PathPart parsePart(std::string_view part) {
    part = trimBlanks(part);
    PathPart result{part, 0};
    if (part.size() < 3 || part.back() != ']') return result;
    const auto open = part.rfind('[');
    // At least one character must stand between the brackets.
    if (open == std::string_view::npos || open + 2 > part.size() - 1) return result;
    std::size_t index = 0;
    for (std::size_t i = open + 1; i + 1 < part.size(); ++i) {
        const char c = part[i];
        if (c < '0' || c > '9') return result;
        // An index beyond any real list is kept as "not there" rather than wrapping around.
        if (index > 100000000) index = 100000000;
        else index = index * 10 + static_cast<std::size_t>(c - '0');
    }
    result.name = trimBlanks(part.substr(0, open));
    result.index = index;
    return result;
}

}  // namespace

// An empty path or doubled dots give parts with empty names.
std::vector<PathPart> splitPath(std::string_view path) {
    std::vector<PathPart> parts;
    std::size_t start = 0;
    while (true) {
        const auto dot = path.find('.', start);
        if (dot == std::string_view::npos) {
            parts.push_back(parsePart(path.substr(start)));
            return parts;
        }
        parts.push_back(parsePart(path.substr(start, dot - start)));
        start = dot + 1;
    }
}

}  // namespace rz
