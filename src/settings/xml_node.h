#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace rz {

// The text of an element, kept as the 8-bit bytes of the document (Windows-1252).
struct TXMLValue {
    std::string text;
};

// One element of the document: a name, its text and its child elements in document order.
class TXMLNode {
public:
    explicit TXMLNode(std::string name, TXMLNode* parent = nullptr)
        : name_(std::move(name)), parent_(parent) {}
    TXMLNode(const TXMLNode&) = delete;
    TXMLNode& operator=(const TXMLNode&) = delete;

    const std::string& name() const { return name_; }
    TXMLNode* parent() const { return parent_; }
    // Level below the root: 0 for the root itself.
    std::size_t depth() const;

    const std::string& text() const { return value.text; }
    void setText(std::string text) { value.text = std::move(text); }

    std::size_t childCount() const { return children_.size(); }
    TXMLNode* childAt(std::size_t i) const { return children_[i].get(); }
    // The index-th child (from 0) whose name matches without regard to letter case.
    TXMLNode* child(std::string_view name, std::size_t index = 0) const;
    TXMLNode* addChild(std::string name);

    TXMLValue value;

private:
    std::string name_;
    TXMLNode* parent_;
    std::vector<std::unique_ptr<TXMLNode>> children_;
};

// Element names the store creates and reads: not empty, no blanks or control bytes, and
// none of the characters that would end or confuse a tag (< > / = " ' ! ?).
bool isValidElementName(std::string_view name);

// One step of a dotted path: "Spieler[2]" names the third "Spieler" element.
struct PathPart {
    std::string_view name;
    std::size_t index = 0;
};

// Splits a dotted path at each "."; each part is trimmed, and an index in square brackets
// at its end is taken off the name.
std::vector<PathPart> splitPath(std::string_view path);

}  // namespace rz
