/*
 * Checks the small XML reader and writer used for the settings. TXMLLib parses text into a node
 * tree and throws XmlError with fixed message texts. It finds and creates nodes by dotted,
 * case-insensitive paths with an optional [n] index. TxmlLibrary adds typed reads and writes by
 * path, and a cursor over the children of an opened node. text() writes a fixed layout that parses
 * back to the same bytes.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "settings/xml_error.h"
#include "settings/xml_library.h"

namespace rz {
namespace {

// Returns the error message text, or "(parsed)" on success, so a whole table of inputs can be
// compared as strings.
std::string errorOf(std::string_view text) {
    TXMLLib doc;
    try {
        doc.parse(text);
    } catch (const XmlError& e) {
        return e.what();
    }
    return "(parsed)";
}

TEST(XmlStoreParse, ReadsWhatTheStoreWrites) {
    TxmlLibrary xml;
    xml.parse("<?xml version=\"1.0\"  ?>\r\n<A>\r\n  <B>x &amp; y</B>\r\n  <C />\r\n"
              "  <D><![CDATA[ <p> ]]></D>\r\n</A>\r\n");
    // Entities are not decoded, so "&amp;" reads back as written, and an empty element reads as
    // empty text, not as the fallback.
    EXPECT_EQ(xml.readString("A.B", "?"), "x &amp; y");  // no entity decoding
    EXPECT_EQ(xml.readString("A.C", "?"), "");
    EXPECT_EQ(xml.readString("A.D", "?"), " <p> ");  // CDATA contents as they are
}

TEST(XmlStoreParse, SkipsDeclarationCommentsDoctypeAndAttributes) {
    TxmlLibrary xml;
    xml.parse("<?xml version='1.0' standalone='yes'?><!DOCTYPE a [<!ELEMENT a ANY>]>"
              "<!-- one --><a x=\"1>2\" y='z'><!-- two -->\t text <b flag/> more \n</a><!-- end -->");
    // Comments and the child element are dropped from the text, and only the outer ends are
    // trimmed. So "\t text " and " more \n" read as "text  more", with both inner blanks kept.
    EXPECT_EQ(xml.readString("a", "?"), "text  more");
    ASSERT_NE(xml.find("a.b"), nullptr);
}

TEST(XmlStoreParse, TextPiecesAroundCdataAreTrimmedOnlyAtTheEnds) {
    TxmlLibrary xml;
    // The leading blanks and the closing line break are trimmed, but the blank at the end of the
    // CDATA stays: the result is "x  y ".
    xml.parse("<a>  x <![CDATA[ y ]]>\r\n</a>");
    EXPECT_EQ(xml.readString("a", "?"), "x  y ");
}

TEST(XmlStoreParse, EmptyDocumentHasNoRoot) {
    TXMLLib doc;
    // Only a declaration and a comment parse without error but give no root, and find then returns
    // null.
    doc.parse("<?xml version=\"1.0\"  ?>\r\n  <!-- nothing -->\r\n");
    EXPECT_EQ(doc.root(), nullptr);
    EXPECT_EQ(doc.find("a"), nullptr);
}

TEST(XmlStoreParse, ErrorTexts) {
    namespace e = xml_errors;
    // Any encoding declaration is refused, whatever the letter case of the keyword or the spacing
    // around '='. Text or CDATA before or after the root also counts as an error.
    const std::vector<std::pair<std::string, std::string>> cases{
        {"<a/><b/>", e::MoreThanOneRoot},
        {"<?xml version=\"1.0\" encoding=\"UTF-8\"?><a/>", e::UnknownEncoding},
        {"<?xml version=\"1.0\" ENCODING = 'windows-1252'?><a/>", e::UnknownEncoding},
        {"<a><b>text</b>", e::UnexpectedEnd},
        {"<a", e::UnexpectedEnd},
        {"<a x=\"unterminated>", e::UnexpectedEnd},
        {"<a><!-- open", e::UnexpectedEnd},
        {"<a><![CDATA[ open", e::UnexpectedEnd},
        {"<>", e::InvalidName},
        {"< a/>", e::InvalidName},
        {"<a x=1/>", e::InvalidMarkup},
        {"<a / >", e::InvalidMarkup},
        {"<a></b>", e::TagMismatch},
        {"</a>", e::TagMismatch},
        {"stray<a/>", e::TextOutsideRoot},
        {"<a/>stray", e::TextOutsideRoot},
        {"<![CDATA[x]]><a/>", e::TextOutsideRoot},
    };
    for (const auto& [text, error] : cases) EXPECT_EQ(errorOf(text), error) << text;
}

TEST(XmlStoreParse, FailedParseKeepsTheOldTree) {
    TXMLLib doc;
    doc.parse("<old/>");
    // A failed parse throws and leaves the tree from the last successful parse in place.
    EXPECT_THROW(doc.parse("<new>"), XmlError);
    ASSERT_NE(doc.root(), nullptr);
    EXPECT_EQ(doc.root()->name(), "old");
}

TEST(XmlStoreParse, HostileInputIsRefusedNotCrashed) {
    std::string deep;
    // 100000 open tags are refused as TooDeep instead of exhausting the stack.
    for (int i = 0; i < 100000; ++i) deep += "<a>";
    EXPECT_EQ(errorOf(deep), xml_errors::TooDeep);

    std::string nested;
    // MaxDepth + 1 nested elements are still accepted.
    for (std::size_t i = 0; i <= TXMLLib::MaxDepth; ++i) nested += "<a>";
    for (std::size_t i = 0; i <= TXMLLib::MaxDepth; ++i) nested += "</a>";
    EXPECT_EQ(errorOf(nested), "(parsed)");  // the deepest accepted level

    // A tag name of 1 MiB with no closing '>' ends as UnexpectedEnd.
    const std::string hugeName = "<" + std::string(1 << 20, 'n') + ">";
    EXPECT_EQ(errorOf(hugeName), xml_errors::UnexpectedEnd);

    TxmlLibrary xml;
    // A NUL in text is kept as a byte, so the length passed to std::string matters here.
    xml.parse(std::string("<a>x\0y</a>", 10));
    EXPECT_EQ(xml.readString("a", ""), std::string("x\0y", 3));
    xml.parse(std::string("<a\0/>", 5));  // a NUL inside a tag counts as a blank
    EXPECT_EQ(xml.document().root()->name(), "a");
}

TEST(XmlStorePaths, NamesIndexesAndCase) {
    TxmlLibrary xml;
    xml.parse("<NewDataSet><Spieler><Name>A</Name></Spieler><x/><SPIELER><Name>B</Name></SPIELER>"
              "<Spieler><Name>C</Name></Spieler></NewDataSet>");
    // Path segments match any letter case, blanks around dots are ignored, and [n] counts only
    // siblings with that name from zero, skipping the <x/> in between.
    EXPECT_EQ(xml.readString("newdataset.spieler.name", "?"), "A");
    EXPECT_EQ(xml.readString(" NewDataSet . Spieler[1] . Name ", "?"), "B");
    EXPECT_EQ(xml.readString("NewDataSet.Spieler[2].Name", "?"), "C");
    EXPECT_EQ(xml.readString("NewDataSet.Spieler[3].Name", "none"), "none");
    // An index beyond the siblings, or one too large to read as a number, gives the fallback.
    EXPECT_EQ(xml.readString("NewDataSet.Spieler[99999999999999999999].Name", "none"), "none");
    EXPECT_EQ(xml.readString("Other.Spieler.Name", "none"), "none");
    EXPECT_EQ(xml.find("NewDataSet[1]"), nullptr);
    EXPECT_EQ(xml.find("NEWDATASET"), xml.document().root());
}

TEST(XmlStorePaths, CreatePathAndTheSingleRoot) {
    TXMLLib doc;
    // createPath makes missing nodes but ignores the index, so "A[3]" creates a single A.
    TXMLNode* d = doc.createPath("Root.A[3].B");
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->parent()->name(), "A");  // created without the index
    EXPECT_EQ(doc.createPath("root.a.b"), d);  // found again, not created twice
    EXPECT_EQ(doc.root()->childCount(), 1u);

    EXPECT_EQ(doc.createPath("Other.A"), nullptr);
    EXPECT_EQ(doc.createPath("Root"), doc.root());
    // Below the root, createPath ignores case; for the root itself it needs the exact name, while
    // find ignores case there too.
    EXPECT_EQ(doc.createPath("ROOT"), nullptr);  // the root alone needs its exact name
    EXPECT_EQ(doc.find("ROOT"), doc.root());
    // An empty segment, a blank inside a name, or markup characters make createPath return null.
    EXPECT_EQ(doc.createPath("Root..x"), nullptr);
    EXPECT_EQ(doc.createPath("Root.a b"), nullptr);
    EXPECT_EQ(doc.createPath("Root.<x>"), nullptr);

    try {
        doc.createRoot("Second");
        FAIL() << "a second root was created";
    } catch (const XmlError& e) {
        EXPECT_STREQ(e.what(), xml_errors::MoreThanOneRoot);
    }

    std::string tooDeep = "Root";
    for (std::size_t i = 0; i < TXMLLib::MaxDepth + 1; ++i) tooDeep += ".n";
    // A path deeper than MaxDepth is refused with null.
    EXPECT_EQ(doc.createPath(tooDeep), nullptr);
}

TEST(XmlStoreLibrary, TypedReadsAndWrites) {
    TxmlLibrary xml;
    ASSERT_TRUE(xml.writeInteger("R.Int", -42));
    ASSERT_TRUE(xml.writeBoolean("R.Yes", true));
    ASSERT_TRUE(xml.writeBoolean("R.No", false));
    EXPECT_EQ(xml.readString("R.Int", ""), "-42");
    EXPECT_EQ(xml.readString("R.Yes", ""), "1");
    EXPECT_EQ(xml.readString("R.No", ""), "0");
    EXPECT_EQ(xml.readInteger("R.Missing", 7), 7);
    EXPECT_TRUE(xml.readBoolean("R.Missing", true));
    // Writing fails for a path under a name other than the existing root.
    EXPECT_FALSE(xml.writeString("Other.Int", "1"));

    // Only optional sign and decimal digits read as a number. Overflow, trailing characters, a hex
    // prefix or empty text give 0.
    const std::vector<std::pair<std::string, std::int32_t>> integers{
        {"12", 12}, {"+12", 12}, {"-2147483648", INT32_MIN}, {"2147483647", INT32_MAX},
        {"2147483648", 0}, {"1x", 0}, {"", 0}, {"-", 0}, {"0x10", 0}, {"99999999999999999999", 0}};
    for (const auto& [text, value] : integers)
        EXPECT_EQ(TxmlLibrary::textToInteger(text), value) << text;

    // "true" in any case, or any nonzero number, is true; everything else, "yes" included, is
    // false.
    const std::vector<std::pair<std::string, bool>> booleans{
        {"true", true}, {"TRUE", true}, {"tRuE", true}, {"5", true}, {"-1", true},
        {"0", false}, {"yes", false}, {"false", false}, {"", false}};
    for (const auto& [text, value] : booleans)
        EXPECT_EQ(TxmlLibrary::textToBoolean(text), value) << text;
}

TEST(XmlStoreLibrary, OpenNodeIteratesAndScopesNames) {
    TxmlLibrary xml;
    xml.parse("<NewDataSet><Spieler><Name>A</Name><Geschlecht>true</Geschlecht></Spieler>"
              "<Spieler><Name>B</Name></Spieler></NewDataSet>");
    EXPECT_FALSE(xml.openNode("NewDataSet.Nothing", false));
    ASSERT_TRUE(xml.openNode("NewDataSet", false));
    std::vector<std::string> names;
    std::vector<bool> male;
    // first, next and atEnd walk the opened node's children, and current is null once the end is
    // reached.
    for (xml.first(); !xml.atEnd(); xml.next()) {
        names.push_back(TxmlLibrary::readChildString(xml.current(), "Name", ""));
        male.push_back(TxmlLibrary::readChildBoolean(xml.current(), "Geschlecht", false));
    }
    EXPECT_EQ(names, (std::vector<std::string>{"A", "B"}));
    EXPECT_EQ(male, (std::vector<bool>{true, false}));
    EXPECT_EQ(xml.current(), nullptr);

    // Names are looked up and written below the open node.
    EXPECT_EQ(xml.readString("Spieler[1].Name", "?"), "B");
    ASSERT_TRUE(xml.writeString("Extra", "e"));
    xml.closeNode();
    EXPECT_EQ(xml.readString("NewDataSet.Extra", "?"), "e");

    // With create set to true, the missing path is built and opened; it has no children yet, so
    // atEnd is already true.
    ASSERT_TRUE(xml.openNode("NewDataSet.Made.Here", true));
    EXPECT_TRUE(xml.atEnd());
    EXPECT_NE(xml.find("NewDataSet.Made.Here"), nullptr);
}

TEST(XmlStoreWrite, LayoutByteForByte) {
    TxmlLibrary xml;
    // Layout: the declaration with two blanks before "?>", CRLF line ends and two blanks of indent
    // per level. An empty element is written as "<X />". Text containing '<', "]]>", or edge
    // blanks goes into CDATA, while '&' is written raw because reading does not decode entities.
    xml.writeString("Root.Plain", "a & b \xE4");
    xml.writeString("Root.Group.Empty", "");
    xml.writeString("Root.Group.Tag", "x<y");
    xml.writeString("Root.Group.Close", "]]>");
    xml.writeString("Root.Blank", " pw ");
    xml.writeString("Root.Lines", "one\r\ntwo");
    EXPECT_EQ(xml.text(),
              "<?xml version=\"1.0\"  ?>\r\n"
              "<Root>\r\n"
              "  <Plain>a & b \xE4</Plain>\r\n"
              "  <Group>\r\n"
              "    <Empty />\r\n"
              "    <Tag><![CDATA[x<y]]></Tag>\r\n"
              "    <Close><![CDATA[]]]]><![CDATA[>]]></Close>\r\n"
              "  </Group>\r\n"
              "  <Blank><![CDATA[ pw ]]></Blank>\r\n"
              "  <Lines>one\r\ntwo</Lines>\r\n"
              "</Root>\r\n");
    TxmlLibrary back;
    back.parse(xml.text());
    for (const char* path : {"Root.Plain", "Root.Group.Tag", "Root.Group.Close", "Root.Blank", "Root.Lines"})
        EXPECT_EQ(back.readString(path, "?"), xml.readString(path, "!")) << path;
    EXPECT_EQ(back.text(), xml.text());

    TXMLLib empty;
    // A document without a root writes only the declaration line.
    EXPECT_EQ(empty.text(), "<?xml version=\"1.0\"  ?>\r\n");
}

}  // namespace
}  // namespace rz
