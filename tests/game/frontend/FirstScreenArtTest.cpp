// The language screen is the first a player sees, and it decodes all of its pictures (the
// flags, selected and not) before it is shown; one byte a pixel (a palette) inflates several
// times faster than three, so they are stored that way (tools/render-art.sh).
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <set>
#include <string>

TEST(FirstScreenArt, EveryPictureOfTheLanguageScreenIsStoredWithAPalette) {
    const std::string content = YANDREL_CONTENT_DIR;
    std::ifstream scene(content + "/scenes/Language.json");
    ASSERT_TRUE(scene) << "no language screen in " << content;
    const std::string text((std::istreambuf_iterator<char>(scene)), std::istreambuf_iterator<char>());
    // Every picture the screen names: "sprite", "_flagSprite", "_flagUnselectedSprite".
    std::set<std::string> pictures;
    for (size_t at = text.find("prite\": \""); at != std::string::npos;
         at = text.find("prite\": \"", at + 1)) {
        const size_t begin = at + 9;
        pictures.insert(text.substr(begin, text.find('"', begin) - begin));
    }
    EXPECT_GE(pictures.size(), 6u) << "three flags, each selected and not";
    for (const std::string& picture : pictures) {
        std::ifstream png(content + "/" + picture + ".png", std::ios::binary);
        ASSERT_TRUE(png) << picture;
        char header[26] = {};
        png.read(header, sizeof header);
        EXPECT_EQ(static_cast<int>(header[25]), 3)
            << picture << ".png has colour type " << int(header[25]) << ", not a palette";
    }
}
