/*
 * Reads settings text into a tree of TXMLNode elements and writes such a tree back as text. Parser
 * makes one pass with a position index. It keeps a stack of open elements, each gathering views of
 * its text pieces, and it owns the root until run() hands it over. Closing a tag joins that
 * element's pieces into the node's text. Writing recurses from the root through writeNode. find
 * and createPath resolve dotted paths whose first part names the root, then hand the rest to
 * findBelow or createBelow.
 */
#include "settings/xml_document.h"

#include <filesystem>
#include <system_error>
#include <vector>

#include "base/atomic_file.h"
#include "settings/text_case.h"
#include "settings/xml_error.h"

namespace rz {

namespace {

// A view into the input being parsed; cdata marks a piece that must keep its blanks.
struct TextPiece {
    std::string_view bytes;
    bool cdata;
};

struct OpenElement {
    TXMLNode* node;
    std::vector<TextPiece> pieces;
};

// Joins the text pieces of an element; plain text loses its blanks at both ends of the
// whole, CDATA contents are kept as they are.
std::string joinText(std::vector<TextPiece>& pieces) {
    // Plain pieces are trimmed in place from the front and the back, and a piece trimmed to
    // nothing is dropped. A CDATA piece stops the trimming on its side. For the pieces " a", CDATA
    // " b " and "c ", the result is "a b c".
    std::size_t first = 0;
    while (first < pieces.size() && !pieces[first].cdata) {
        auto& b = pieces[first].bytes;
        while (!b.empty() && isBlank(b.front())) b.remove_prefix(1);
        if (!b.empty()) break;
        ++first;
    }
    std::size_t last = pieces.size();
    while (last > first && !pieces[last - 1].cdata) {
        auto& b = pieces[last - 1].bytes;
        while (!b.empty() && isBlank(b.back())) b.remove_suffix(1);
        if (!b.empty()) break;
        --last;
    }
    std::string text;
    for (std::size_t i = first; i < last; ++i) text.append(pieces[i].bytes);
    return text;
}

// Any byte except blanks and the markup characters counts, so bytes above 0x7F can be part of a
// name.
bool isNameChar(char c) {
    if (isBlank(c)) return false;
    switch (c) {
    case '<': case '>': case '/': case '=': case '"': case '\'': case '!': case '?':
        return false;
    default:
        return true;
    }
}

// pos must not be past the end; every caller passes a position inside the text.
bool startsWith(std::string_view s, std::size_t pos, std::string_view prefix) {
    return s.size() - pos >= prefix.size() && s.compare(pos, prefix.size(), prefix) == 0;
}

// The declaration may carry a version and "standalone", but no encoding: the store only
// knows the program's own 8-bit code page.
void checkProcessingInstruction(std::string_view body) {
    // Only "xml" followed by a blank or by the end counts as the declaration; other processing
    // instructions are skipped unchecked.
    if (body.size() < 3 || !equalsIgnoreCase1252(body.substr(0, 3), "xml")) return;
    if (body.size() > 3 && !isBlank(body[3])) return;
    // Any "encoding" followed by optional blanks and '=' anywhere in the declaration is refused,
    // in any letter case.
    for (std::size_t i = 3; i + 8 <= body.size(); ++i) {
        if (!equalsIgnoreCase1252(body.substr(i, 8), "encoding")) continue;
        std::size_t j = i + 8;
        while (j < body.size() && isBlank(body[j])) ++j;
        if (j < body.size() && body[j] == '=') throw XmlError(xml_errors::UnknownEncoding);
    }
}

class Parser {
public:
    explicit Parser(std::string_view s) : s_(s) {}

    // "<![CDATA[" and "<!--" must be tested before the plain "<!", or they would be skipped as a
    // document type. A missing terminator makes find raise UnexpectedEnd.
    std::unique_ptr<TXMLNode> run() {
        while (pos_ < s_.size()) {
            if (s_[pos_] != '<') {
                text();
            } else if (startsWith(s_, pos_, "<?")) {
                const auto end = find("?>", pos_ + 2);
                checkProcessingInstruction(s_.substr(pos_ + 2, end - pos_ - 2));
                pos_ = end + 2;
            } else if (startsWith(s_, pos_, "<!--")) {
                pos_ = find("-->", pos_ + 4) + 3;
            } else if (startsWith(s_, pos_, "<![CDATA[")) {
                const auto end = find("]]>", pos_ + 9);
                // A CDATA section before the root opens or after it closes has no element to hold
                // it.
                if (open_.empty()) throw XmlError(xml_errors::TextOutsideRoot);
                open_.back().pieces.push_back({s_.substr(pos_ + 9, end - pos_ - 9), true});
                pos_ = end + 3;
            } else if (startsWith(s_, pos_, "<!")) {
                skipDeclaration();
            } else if (startsWith(s_, pos_, "</")) {
                closeTag();
            } else {
                openTag();
            }
        }
        if (!open_.empty()) throw XmlError(xml_errors::UnexpectedEnd);
        return std::move(root_);
    }

private:
    std::size_t find(std::string_view what, std::size_t from) const {
        const auto at = s_.find(what, from);
        if (at == std::string_view::npos) throw XmlError(xml_errors::UnexpectedEnd);
        return at;
    }

    char at(std::size_t i) const {
        if (i >= s_.size()) throw XmlError(xml_errors::UnexpectedEnd);
        return s_[i];
    }

    void skipBlanks() {
        while (pos_ < s_.size() && isBlank(s_[pos_])) ++pos_;
    }

    // Running into the end while reading a name is reported as UnexpectedEnd before the empty-name
    // check, so "<abc" at the end of the text is UnexpectedEnd.
    std::string_view name() {
        const auto start = pos_;
        while (pos_ < s_.size() && isNameChar(s_[pos_])) ++pos_;
        if (pos_ == s_.size()) throw XmlError(xml_errors::UnexpectedEnd);
        if (pos_ == start) throw XmlError(xml_errors::InvalidName);
        return s_.substr(start, pos_ - start);
    }

    // Blank text outside the root is allowed, such as the line ends around the declaration; any
    // other text there is refused.
    void text() {
        auto end = s_.find('<', pos_);
        if (end == std::string_view::npos) end = s_.size();
        const auto bytes = s_.substr(pos_, end - pos_);
        if (open_.empty()) {
            if (!trimBlanks(bytes).empty()) throw XmlError(xml_errors::TextOutsideRoot);
        } else {
            open_.back().pieces.push_back({bytes, false});
        }
        pos_ = end;
    }

    // <!DOCTYPE ...> with an optional internal subset in square brackets.
    void skipDeclaration() {
        // Brackets are counted so that a '>' inside the internal subset does not end the
        // declaration. A ']' with no open '[' is ignored.
        int brackets = 0;
        for (std::size_t i = pos_ + 2;; ++i) {
            const char c = at(i);
            if (c == '[') ++brackets;
            else if (c == ']' && brackets > 0) --brackets;
            else if (c == '>' && brackets == 0) {
                pos_ = i + 1;
                return;
            }
        }
    }

    // The loop always moves forward, because skipAttribute either advances pos_ or raises.
    void openTag() {
        ++pos_;
        const auto tagName = name();
        bool selfClosing = false;
        while (true) {
            skipBlanks();
            const char c = at(pos_);
            if (c == '>') {
                ++pos_;
                break;
            }
            if (c == '/') {
                if (at(pos_ + 1) != '>') throw XmlError(xml_errors::InvalidMarkup);
                pos_ += 2;
                selfClosing = true;
                break;
            }
            skipAttribute();
        }
        TXMLNode* node;
        if (open_.empty()) {
            if (root_) throw XmlError(xml_errors::MoreThanOneRoot);
            root_ = std::make_unique<TXMLNode>(std::string(tagName));
            node = root_.get();
        } else {
            // The size of open_ is the level of the new child, so with MaxDepth 200 a child at
            // level 201 is refused.
            if (open_.size() >= TXMLLib::MaxDepth + 1) throw XmlError(xml_errors::TooDeep);
            node = open_.back().node->addChild(std::string(tagName));
        }
        // A self-closing element never goes on the stack, so its text stays empty.
        if (!selfClosing) open_.push_back({node, {}});
    }

    // name, name="value" or name='value'; attributes carry nothing the store keeps.
    void skipAttribute() {
        // Accepts a bare name, a name with a quoted value, or a nameless '=' with a quoted value.
        // Any other byte here, such as a stray quote, is InvalidMarkup.
        const auto start = pos_;
        while (pos_ < s_.size() && isNameChar(s_[pos_])) ++pos_;
        if (pos_ == start && at(pos_) != '=') throw XmlError(xml_errors::InvalidMarkup);
        skipBlanks();
        if (at(pos_) != '=') return;
        ++pos_;
        skipBlanks();
        const char quote = at(pos_);
        if (quote != '"' && quote != '\'') throw XmlError(xml_errors::InvalidMarkup);
        const auto end = s_.find(quote, pos_ + 1);
        if (end == std::string_view::npos) throw XmlError(xml_errors::UnexpectedEnd);
        pos_ = end + 1;
    }

    void closeTag() {
        pos_ += 2;
        const auto tagName = name();
        skipBlanks();
        if (at(pos_) != '>') throw XmlError(xml_errors::InvalidMarkup);
        ++pos_;
        // The closing name matches without regard to case, so <Key>…</KEY> is accepted.
        if (open_.empty() || !equalsIgnoreCase1252(open_.back().node->name(), tagName))
            throw XmlError(xml_errors::TagMismatch);
        open_.back().node->setText(joinText(open_.back().pieces));
        open_.pop_back();
    }

    std::string_view s_;
    std::size_t pos_ = 0;
    std::unique_ptr<TXMLNode> root_;
    std::vector<OpenElement> open_;
};

// Text holding "<" or ">" goes into CDATA. So does text with a blank at either end, which
// plain text would lose on reading (a password "abc " would come back as "abc"). A "]]>"
// inside is split over two sections so the text survives intact.
bool needsCdata(std::string_view text) {
    if (text.find_first_of("<>") != std::string_view::npos) return true;
    return isBlank(text.front()) || isBlank(text.back());
}

// For "a]]>b" this writes "<![CDATA[a]]]]><![CDATA[>b]]>". Reading that gives the pieces "a]]" and
// ">b", which join back to "a]]>b".
void appendCdata(std::string& out, std::string_view text) {
    out += "<![CDATA[";
    std::size_t start = 0;
    while (true) {
        const auto end = text.find("]]>", start);
        if (end == std::string_view::npos) break;
        out.append(text.substr(start, end + 2 - start));
        out += "]]><![CDATA[";
        start = end + 2;
    }
    out.append(text.substr(start));
    out += "]]>";
}

// An element with children is written with its children only; its own text is not written. An
// element with no children and no text is written as self-closing.
void writeNode(std::string& out, const TXMLNode& node, std::size_t level) {
    out.append(level * 2, ' ');
    out += '<';
    out += node.name();
    if (node.childCount() > 0) {
        out += ">\r\n";
        for (std::size_t i = 0; i < node.childCount(); ++i) writeNode(out, *node.childAt(i), level + 1);
        out.append(level * 2, ' ');
        out += "</";
        out += node.name();
        out += ">\r\n";
    } else if (!node.text().empty()) {
        out += '>';
        if (needsCdata(node.text())) appendCdata(out, node.text());
        else out += node.text();
        out += "</";
        out += node.name();
        out += ">\r\n";
    } else {
        out += " />\r\n";
    }
}

}  // namespace

void TXMLLib::parse(std::string_view text) {
    // run() builds a separate tree and the assignment happens only after it returns, so an
    // XmlError leaves the current tree in place.
    root_ = Parser(text).run();
}

bool TXMLLib::load(const std::string& fileName) {
    // The size is checked before reading, so a huge file is never pulled into memory.
    std::error_code ec;
    const auto size = std::filesystem::file_size(fileName, ec);
    // A file that does not exist or cannot be sized gives false, not an error.
    if (ec) return false;
    if (size > MaxDocumentSize) throw XmlError(xml_errors::TooLarge);
    std::string bytes;
    if (!readWholeFile(fileName, bytes, file_limit::kXmlDocument)) return false;
    // The file can change between the size query and the read, so the size is checked again.
    if (bytes.size() > MaxDocumentSize) throw XmlError(xml_errors::TooLarge);
    parse(bytes);
    return true;
}

std::string TXMLLib::text() const {
    std::string out = "<?xml version=\"1.0\"  ?>\r\n";
    if (root_) writeNode(out, *root_, 0);
    return out;
}

bool TXMLLib::save(const std::string& fileName) const {
    return writeFileAtomically(fileName, text());
}

TXMLNode* TXMLLib::createRoot(std::string name) {
    if (root_) throw XmlError(xml_errors::MoreThanOneRoot);
    root_ = std::make_unique<TXMLNode>(std::move(name));
    return root_.get();
}

// The first path part must name the root, matching without regard to case and with index 0. For
// "Root.A.B", "Root" is matched against the root and "A.B" is walked by findBelow.
TXMLNode* TXMLLib::find(std::string_view path) const {
    if (!root_) return nullptr;
    const auto dot = path.find('.');
    const auto first = splitPath(path.substr(0, dot)).front();
    if (first.index != 0 || !equalsIgnoreCase1252(first.name, root_->name())) return nullptr;
    if (dot == std::string_view::npos) return root_.get();
    return findBelow(root_.get(), path.substr(dot + 1));
}

// When a root exists with another name, the createRoot call raises MoreThanOneRoot. The catch
// below turns that into none, so no second root is made.
TXMLNode* TXMLLib::createPath(std::string_view path) {
    const auto dot = path.find('.');
    const auto first = splitPath(path.substr(0, dot)).front();
    if (first.index != 0 || !isValidElementName(first.name)) return nullptr;
    try {
        TXMLNode* top = root_.get();
        if (!top) {
            top = createRoot(std::string(first.name));
        } else if (dot == std::string_view::npos ? first.name != top->name()
                                                 : !equalsIgnoreCase1252(first.name, top->name())) {
            // Asking for the root alone needs its exact name; a longer path only needs the
            // name without regard to case. Anything else would be a second root.
            createRoot(std::string(first.name));
        }
        if (dot == std::string_view::npos) return top;
        return createBelow(top, path.substr(dot + 1));
    } catch (const XmlError&) {
        return nullptr;
    }
}

// A missing child at any step ends the walk with none.
TXMLNode* findBelow(TXMLNode* start, std::string_view relativePath) {
    TXMLNode* node = start;
    for (const auto& part : splitPath(relativePath)) {
        if (!node) return nullptr;
        node = node->child(part.name, part.index);
    }
    return node;
}

// Every name and the depth are checked before any child is added, so a refused path leaves the
// tree unchanged. With start at depth 198, three parts reach 201 > 200 and are refused.
TXMLNode* createBelow(TXMLNode* start, std::string_view relativePath) {
    if (!start) return nullptr;
    const auto parts = splitPath(relativePath);
    for (const auto& part : parts)
        if (!isValidElementName(part.name)) return nullptr;
    if (start->depth() + parts.size() > TXMLLib::MaxDepth) return nullptr;
    TXMLNode* node = start;
    for (const auto& part : parts) {
        TXMLNode* next = node->child(part.name, part.index);
        node = next ? next : node->addChild(std::string(part.name));
    }
    return node;
}

}  // namespace rz
