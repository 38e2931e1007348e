#include <gtest/gtest.h>

#include <string>

#include "engine/ui/Font.h"
#include "game/loca/PseudoLanguage.h"

using yandrel::PseudoLanguage;

TEST(PseudoLanguage, AccentsEveryLetterAndGrowsByFortyPercent) {
    struct Case {
        const char* english;
        const char* startsWith;  // the accented text before the filler
    } cases[] = {
        {"Accept", "Áččépť"},
        // Placeholders stay as they are, so the game still fills them.
        {"Hello {name}, %s left", "Ĥéľľö {name}, %s ľéfť"},
        // A dialogue's speaker keeps the "Name: " the window splits on.
        {"Tester: Hi", "Ťéšťéř: Ĥí"},
    };
    for (const Case& c : cases) {
        const std::string pseudo = PseudoLanguage::Of(c.english);
        EXPECT_EQ(pseudo.rfind(c.startsWith, 0), 0u) << pseudo;
        const double english = engine::Utf16Length(c.english);
        EXPECT_GE(engine::Utf16Length(pseudo), english * 1.4) << pseudo;
        EXPECT_LE(engine::Utf16Length(pseudo), english * 1.4 + 7) << pseudo;  // at most one filler word more
    }
}
