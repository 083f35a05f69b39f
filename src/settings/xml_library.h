#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "settings/xml_document.h"

namespace rz {

// Path access to an XML store document, with typed reads and writes and a cursor over the
// children of an open node.
//
// Names for read and write: while a node is open, a name is a path below the open node
// (usually one child name); otherwise it is a full dotted path from the root.
class TxmlLibrary {
public:
    TXMLLib& document() { return doc_; }
    const TXMLLib& document() const { return doc_; }

    // False when the file does not exist; raises XmlError when it is damaged. Either way
    // the open node is closed.
    bool load(const std::string& fileName);
    void parse(std::string_view text);
    bool save(const std::string& fileName) const { return doc_.save(fileName); }
    std::string text() const { return doc_.text(); }

    TXMLNode* find(std::string_view path) const { return doc_.find(path); }
    TXMLNode* createPath(std::string_view path) { return doc_.createPath(path); }

    // Makes the element the open node, its children the current list and the first child
    // the cursor; with create a missing path is created. False when it does not exist.
    bool openNode(std::string_view path, bool create);
    void closeNode();
    TXMLNode* openedNode() const { return node_; }

    void first() { cursor_ = 0; }
    void next() {
        if (!atEnd()) ++cursor_;
    }
    bool atEnd() const { return node_ == nullptr || cursor_ >= node_->childCount(); }
    TXMLNode* current() const { return atEnd() ? nullptr : node_->childAt(cursor_); }

    std::string readString(std::string_view name, std::string_view def) const;
    // Decimal text ("-12", "+7"); 0 when the text is not a number in the 32-bit range.
    std::int32_t readInteger(std::string_view name, std::int32_t def) const;
    // True for "TRUE" in any letter case or a non-zero integer.
    bool readBoolean(std::string_view name, bool def) const;

    // Sets the element's text, creating it when needed; false when it cannot be created.
    bool writeString(std::string_view name, std::string_view value);
    bool writeInteger(std::string_view name, std::int32_t value);
    bool writeBoolean(std::string_view name, bool value);

    // The same reads relative to a given element (none gives the default).
    static std::string readChildString(const TXMLNode* element, std::string_view child,
                                       std::string_view def);
    static std::int32_t readChildInteger(const TXMLNode* element, std::string_view child,
                                         std::int32_t def);
    static bool readChildBoolean(const TXMLNode* element, std::string_view child, bool def);

    static std::int32_t textToInteger(std::string_view text);
    static bool textToBoolean(std::string_view text);

private:
    TXMLNode* lookup(std::string_view name) const;

    TXMLLib doc_;
    TXMLNode* node_ = nullptr;
    std::size_t cursor_ = 0;
};

}  // namespace rz
