/*
 * Tests that parsing a bar-separated extension list normalizes every entry to a lowercase ".ext"
 * form and drops empty entries, and that matching compares a name's ending case-insensitively.
 */
#include "host/extension_list.h"

#include <gtest/gtest.h>

namespace rz {
namespace {

using Extensions = std::vector<std::string>;

TEST(ExtensionList, ParsesTheCallersLists) {
    EXPECT_EQ(parseExtensionList(".bmp|.jpg|.png|"), (Extensions{".bmp", ".jpg", ".png"}));
    EXPECT_EQ(parseExtensionList(".xml|"), (Extensions{".xml"}));
    EXPECT_EQ(parseExtensionList(".XML"), (Extensions{".xml"}));
    // Empty entries and the one of only a dot between spaces vanish, a leading "*" is dropped and
    // a missing dot is added.
    EXPECT_EQ(parseExtensionList("*.dart||xml| . |"), (Extensions{".dart", ".xml"}));
    EXPECT_TRUE(parseExtensionList("").empty());
    EXPECT_TRUE(parseExtensionList("|||").empty());
}

TEST(ExtensionList, MatchesNameEndingsWithoutRegardToCase) {
    const Extensions pictures = parseExtensionList(".bmp|.jpg|.png|");
    EXPECT_TRUE(matchesExtension("photo.png", pictures));
    EXPECT_TRUE(matchesExtension("PHOTO.JPG", pictures));
    EXPECT_TRUE(matchesExtension("a.b.bmp", pictures));
    EXPECT_FALSE(matchesExtension("photo.png.txt", pictures));
    EXPECT_FALSE(matchesExtension("photopng", pictures));
    // A name that is only the extension does not count, so something must come before the dot.
    EXPECT_FALSE(matchesExtension(".png", pictures));
    // An empty list matches every name.
    EXPECT_TRUE(matchesExtension("anything", {}));
}

}  // namespace
}  // namespace rz
