/*
 * Renders the properties dialog in German and in English with the program's theme, checks the
 * translated captions and the size of each visible button, and saves a picture of each of its
 * three pages into the build folder. The test is run once per language file suffix.
 */
#include <QDir>
#include <QPixmap>

#include "host/theme.h"
#include "properties_fixture.h"

namespace rz::test {
namespace {

// Each page in both languages, with the program's theme, into the build folder for a look;
// the translation must reach the captions, and every button must stay a touch target.
class PropertiesScreens : public PropertiesFixture, public ::testing::WithParamInterface<const char*> {};

TEST_P(PropertiesScreens, PagesAreTranslatedAndGrabbed) {
    const std::string language = GetParam();
    ASSERT_TRUE(lan_.loadLanguage(std::string(RIZAZIVE_TEST_DATA_DIR) + "/../../assets/lan/rizazive." + language));
    ApplyTheme(*qApp);
    std::vector<int> ids;
    const char* surnames[] = {"Brandstätter", "Öttl", "Wendlinger", "Kranewitter", "Pfeffersberg-Oberhuber",
                              "Zöchbauer", "Hintermoser", "Grünwalder"};
    int i = 0;
    for (const char* s : surnames) {
        // Sexes alternate, ratings run 0 to 5 and scores rise in steps of 7, so the first
        // contact's score of 0 leaves its statistics alone; names with umlauts are converted to
        // CP1252 before storing.
        ids.push_back(addContact(toCp1252(QString::fromUtf8(s)), i % 2 ? "Theresa" : "Maximilian", i % 2 ? "w" : "m",
                                 i % 6, i * 7));
        ++i;
    }
    auto d = makeDialog();
    addParticipants(*d, {ids[0], ids[1], ids[2], ids[3], ids[4]});
    d->show();
    const bool german = language == "de";
    EXPECT_EQ(d->windowTitle(), german ? "Turnierdaten" : "Tournament data");
    EXPECT_EQ(child<QPushButton>(*d, "btnStart")->text(), german ? "Starten" : "Start");
    EXPECT_EQ(child<QLabel>(*d, "lNenngeldCaption")->text(), german ? "Nenngeld:" : "Entry fee:");
    auto* pages = child<QTabWidget>(*d, "pcMain");
    EXPECT_EQ(pages->tabText(1), german ? "Teilnehmer" : "Participants");
    const QString dir = QDir(RIZAZIVE_BUILD_DIR).filePath("screenshots");
    QDir().mkpath(dir);
    for (int page = 0; page < 3; ++page) {
        pages->setCurrentIndex(page);
        // Lets the newly shown page lay itself out before sizes are read and the picture is taken.
        QApplication::processEvents();
        for (QPushButton* b : pages->widget(page)->findChildren<QPushButton*>()) {
            if (!b->isVisible()) continue;
            // 44 pixels is the smallest height accepted for a touch target, and the width must
            // hold the whole caption.
            EXPECT_GE(b->height(), 44) << b->objectName().toStdString();
            EXPECT_GE(b->width(), b->fontMetrics().horizontalAdvance(b->text())) << b->objectName().toStdString();
        }
        const QPixmap shot = d->grab();
        // The dialog is 800 x 600 logical pixels, and the pixmap is scaled by the screen's pixel
        // ratio.
        EXPECT_EQ(shot.size(), QSize(800, 600) * shot.devicePixelRatio());
        EXPECT_TRUE(shot.save(QStringLiteral("%1/properties_%2_%3.png").arg(dir).arg(page).arg(QString::fromStdString(language))));
    }
    // Removes the theme's style sheet so it does not carry over into later tests sharing the
    // application.
    qApp->setStyleSheet(QString());
}

INSTANTIATE_TEST_SUITE_P(Languages, PropertiesScreens, ::testing::Values("de", "en"));

}  // namespace
}  // namespace rz::test
