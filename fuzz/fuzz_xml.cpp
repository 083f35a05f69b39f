// The XML store on arbitrary bytes: whatever parses is written out again, and the written
// text must read back to the same text; path reads and the cursor run over the result.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "settings/xml_error.h"
#include "settings/xml_library.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    rz::TxmlLibrary xml;
    try {
        xml.parse(input);
    } catch (const rz::XmlError&) {
        return 0;
    }
    const std::string written = xml.text();

    rz::TxmlLibrary again;
    try {
        again.parse(written);
    } catch (const rz::XmlError&) {
        std::abort();  // the store must read what it writes
    }
    if (again.text() != written) std::abort();

    (void)xml.readString("RizaZive.Settings.Screen.Width", "");
    (void)xml.readInteger("NewDataSet.Spieler[1].Name", 0);
    if (xml.openNode("RizaZive.Settings", false) || xml.openNode("NewDataSet", false)) {
        for (xml.first(); !xml.atEnd(); xml.next())
            (void)rz::TxmlLibrary::readChildBoolean(xml.current(), "Geschlecht", false);
    }
    // A path taken from the input itself, read and created.
    const std::string_view path = input.substr(0, input.size() < 64 ? input.size() : 64);
    (void)xml.find(path);
    xml.closeNode();
    (void)xml.writeString(path, "x");
    (void)xml.text();
    return 0;
}
