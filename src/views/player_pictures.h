#pragma once

#include <optional>
#include <string>

#include <QImage>

#include "render/render_types.h"

namespace rz {

class ContactStore;

// The two pictures of a contact: a 40 x 40 thumbnail for the player lists and a large picture
// (256 x 256 from the photo dialog) for the main screen, both stored as Windows bitmap streams.

constexpr int kThumbnailSide = 40;

// A picture as the Windows bitmap stream the contact row stores (24 bits per pixel);
// nothing for a null picture, so writing "no picture" keeps the stored one.
std::optional<std::string> BitmapStream(const QImage& picture);
// The 40 x 40 thumbnail of a picture, as a bitmap stream; nothing for a null picture.
std::optional<std::string> ThumbnailStream(const QImage& picture);

// Reads a stored bitmap stream. Anything that is not a valid Windows bitmap (an empty blob,
// another format, a damaged or hostile header) gives a null picture.
QImage DecodeBitmapStream(const std::string& bytes);

// Read thumbnail / read large picture of player `playerId`: `out` is cleared first and stays
// null when the player, the picture or a valid bitmap is missing. Only player numbers from 1
// up name a contact. False only on a database failure.
bool ReadThumbnail(ContactStore& contacts, int playerId, QImage& out);
bool ReadLargePicture(ContactStore& contacts, int playerId, QImage& out);

// The large picture as the main screen's banner and podium use it; true when there is one.
bool LoadLargePicture(ContactStore& contacts, int playerId, RgbaImage& out);

}  // namespace rz
