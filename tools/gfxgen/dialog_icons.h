#pragma once

#include <QImage>

#include <vector>

#include "container/container_entries.h"

namespace rz::gfx {

enum class IconLook { Normal, Disabled, Highlighted };

// One strip of every dialog icon (order in icon_sets.h), `size` pixels square each.
QImage drawIconStrip(int size, IconLook look);

// The six icon-set entries of the resource container, each a PNG strip.
std::vector<ContainerEntry> buildIconSetEntries();

// The default player picture: 42 x 42, opaque.
QImage drawDefaultUserPicture();

}  // namespace rz::gfx
