#pragma once

#include <stdexcept>
#include <string>

namespace rz {

// Raised by the XML store for a document it cannot read. The texts are fixed English
// texts; the two the store has always used are kept word for word.
class XmlError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

namespace xml_errors {
inline constexpr const char* MoreThanOneRoot = "More than one root node is not allowed";
inline constexpr const char* UnknownEncoding = "unknown encoding type!";
inline constexpr const char* UnexpectedEnd = "Unexpected end of document";
inline constexpr const char* InvalidName = "Invalid element name";
inline constexpr const char* InvalidMarkup = "Invalid markup";
inline constexpr const char* TagMismatch = "Closing tag does not match the open element";
inline constexpr const char* TextOutsideRoot = "Text outside the root element";
inline constexpr const char* TooDeep = "Elements nested too deeply";
inline constexpr const char* TooLarge = "Document too large";
}  // namespace xml_errors

}  // namespace rz
