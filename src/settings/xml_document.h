#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

#include "settings/xml_node.h"

namespace rz {

// The XML store's document: one root element and the text the store reads and writes.
//
// Reading skips the declaration, other processing instructions, comments and a document
// type; element text is taken literally with its surrounding blanks trimmed (no entity
// decoding), CDATA sections give their contents unchanged, attributes are skipped.
// A declaration naming an encoding is refused. Any damage raises XmlError; the parser
// works without recursion and limits nesting, so hostile input cannot exhaust the stack.
//
// Writing produces exactly the store's layout: the declaration `<?xml version="1.0"  ?>`,
// one element per line indented by two blanks per level, CR LF line ends, no escaping.
class TXMLLib {
public:
    // Deepest element level accepted or created (the root is level 0).
    static constexpr std::size_t MaxDepth = 200;
    // Largest document that load() reads.
    static constexpr std::size_t MaxDocumentSize = 16u * 1024u * 1024u;

    TXMLNode* root() const { return root_.get(); }
    void clear() { root_.reset(); }

    // Replaces the tree with the parsed text; on error the old tree is kept and XmlError raised.
    void parse(std::string_view text);
    // False when the file does not exist or cannot be read; raises XmlError when it is damaged.
    bool load(const std::string& fileName);

    // The document as the store writes it.
    std::string text() const;
    // Writes text() through a temporary file renamed over the old one, so a failed write
    // never leaves a cut-off document; false when the file cannot be written.
    bool save(const std::string& fileName) const;

    // The element at a dotted path, or none (names without regard to letter case).
    TXMLNode* find(std::string_view path) const;
    // Finds the element, creating every missing element on the way; none when the path
    // names another root than the existing one, or a name the store cannot write.
    TXMLNode* createPath(std::string_view path);
    // Creates the root element; raises XmlError when there is one already.
    TXMLNode* createRoot(std::string name);

private:
    std::unique_ptr<TXMLNode> root_;
};

// Finds the element at a path below a given element, one child per part.
TXMLNode* findBelow(TXMLNode* start, std::string_view relativePath);
// The same, creating the missing children; none when a name is not writable or too deep.
TXMLNode* createBelow(TXMLNode* start, std::string_view relativePath);

}  // namespace rz
