/*
 * Converts between Windows-1252 byte strings and QString by way of UTF-8, and checks whether a
 * text fits that code page.
 */
#include "host/qt_text.h"

#include "base/cp1252.h"

#include <QList>

namespace rz {

QString fromCp1252(std::string_view bytes) {
    const std::string utf8 = cp1252ToUtf8(bytes);
    return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
}

std::string toCp1252(const QString& text) {
    const QByteArray utf8 = text.toUtf8();
    return utf8ToCp1252(std::string_view(utf8.constData(), static_cast<std::size_t>(utf8.size())));
}

bool fitsCp1252(const QString& text) {
    // Code points are checked whole, so a surrogate pair is one character. A negative result means
    // there is no byte for it, and an empty text fits.
    for (const uint ch : text.toUcs4())
        if (unicodeToCp1252(static_cast<char32_t>(ch)) < 0)
            return false;
    return true;
}

}  // namespace rz
