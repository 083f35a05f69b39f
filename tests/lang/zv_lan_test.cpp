#include "lang/zv_lan.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "base/atomic_file.h"
#include "lang/element_code.h"

namespace rz {
namespace {

const std::string kData = std::string(RIZAZIVE_TEST_DATA_DIR) + "/lang/";

TEST(ElementCode, MatchesTheWorkedExampleAndTheBitLayout) {
    EXPECT_EQ(elementCode("abc"), "63616023");
    EXPECT_EQ(elementCodeValue("abc"), 0x63616023u);
    EXPECT_EQ(elementCode(""), "");
    // A single NUL byte gives only the length and kind bits: padded to four digits.
    EXPECT_EQ(elementCode(std::string_view("\0", 1)), "0021");
    // Length counts modulo 32, bytes above 0x7F count unsigned.
    const std::string longName = "b" + std::string(32, 'x') + "\xe4";  // 34 bytes
    const std::uint32_t xorOfBytes = 'b' ^ 0xE4;                         // the 32 x's cancel out
    EXPECT_EQ(elementCodeValue(longName), (0xE4u << 24) | (0x62u << 16) | (xorOfBytes << 8) | 0x20u | 2u);
    EXPECT_EQ(elementCode("btnOK"), "4B627C25");
    EXPECT_EQ(elementCode("abc", 2), "63616043");
}

TEST(ElementCode, NamesWithTheSameLengthEndsAndXorShareACode) {
    // The same bytes in another order in the middle: nothing in the code tells them apart.
    EXPECT_EQ(elementCode("abcd"), elementCode("acbd"));
    EXPECT_NE(elementCode("abcd"), elementCode("abce"));
}

// Texts are numbered in ranges that need not follow each other: a number the file lacks is
// that one text missing, and the texts after it are still there.
TEST(TzvLan, AGapInTheNumbersLosesOnlyTheMissingText) {
    TzvLan lan;
    EXPECT_FALSE(lan.isLoaded());
    EXPECT_EQ(lan.text(0), "???");
    lan.loadLanguageFromBytes("[Dialogs]\r\n0=a\r\n1=b\r\n2=c\r\n3=d\r\n4=e\r\n5=f\r\n7=h\r\n"
                              "07=not a number\r\n+9=neither\r\n 9=nor this\r\n99999=too far\r\n");
    EXPECT_TRUE(lan.isLoaded());
    EXPECT_EQ(lan.textCount(), 8u);
    const std::pair<int, const char*> cases[] = {{0, "a"}, {5, "f"}, {6, "???"}, {7, "h"}, {8, "???"}, {9, "???"},
                                                 {-1, "???"}, {1 << 30, "???"}};
    for (const auto& [n, expected] : cases) {
        EXPECT_EQ(lan.text(n), expected) << n;
        EXPECT_EQ(lan.hasText(n), std::string(expected) != "???") << n;
    }
    // The text section is dropped once the table is built.
    EXPECT_FALSE(lan.dialogSections().hasSection("Dialogs"));
}

TEST(TzvLan, LoadingAMissingFileKeepsTheTableButRemembersTheName) {
    TzvLan lan;
    EXPECT_FALSE(lan.loadLanguage(kData + "does_not_exist.de"));
    EXPECT_FALSE(lan.isLoaded());
    EXPECT_EQ(lan.fileName(), kData + "does_not_exist.de");
    ASSERT_TRUE(lan.loadLanguage(kData + "sample.lan"));
    const std::string before = lan.text(0);
    EXPECT_FALSE(lan.loadLanguage(kData + "does_not_exist.en"));
    EXPECT_TRUE(lan.isLoaded());
    EXPECT_EQ(lan.text(0), before);
}

TEST(TzvLan, TextsKeepBlanksAndWindows1252Bytes) {
    TzvLan lan;
    ASSERT_TRUE(lan.loadLanguage(kData + "sample.lan"));
    EXPECT_EQ(lan.text(0), "Passwort f\xfcr neues Turnier:");
    EXPECT_EQ(lan.text(1), " Preis: %s \x80 ");
    EXPECT_EQ(lan.formatted(1, {"9,90"}), " Preis: 9,90 \x80 ");
}

// A dialog whose texts are recorded, standing in for a real dialog window.
class RecordingDialog final : public DialogTranslationTarget {
public:
    std::string name = "frmSample";
    std::string designed = "Beispiel";
    std::vector<DialogElement> parts;
    std::string caption = "Beispiel";
    std::map<std::size_t, std::string> captions;
    std::map<std::size_t, std::string> hints;

    std::string componentName() const override { return name; }
    std::string designedCaption() const override { return designed; }
    void setCaption(std::string_view text) override { caption = text; }
    std::vector<DialogElement> elements() const override { return parts; }
    void setElementCaption(std::size_t index, std::string_view text) override { captions[index] = text; }
    void setElementHint(std::size_t index, std::string_view text) override { hints[index] = text; }
};

TEST(TzvLan, TranslateDialogAppliesCaptionsAndHintsByKind) {
    const std::string section = "[FRMSAMPLE]\r\n"
                                "_" + elementCode("Beispiel") + "=Sample\r\n"
                                "_" + elementCode("lName") + "=Name:\r\n"
                                "a" + elementCode("lName") + "=The player's name\r\n"
                                "_" + elementCode("btnOK") + "=OK\r\n"
                                "_" + elementCode("tsPage") + "=Page\r\n"
                                "a" + elementCode("tsPage") + "=never used\r\n"
                                "_" + elementCode("edName") + "=never used\r\n"
                                "_" + elementCode("sbGo") + "=Go\r\n"
                                "a" + elementCode("sbGo") + "=Start now\r\n";
    TzvLan lan;
    lan.loadLanguageFromBytes("[Dialogs]\r\n0=x\r\n" + section);
    RecordingDialog dialog;
    dialog.parts = {{"lName", DialogElementKind::Label},      {"btnOK", DialogElementKind::PushButton},
                    {"tsPage", DialogElementKind::TabSheet},  {"edName", DialogElementKind::Other},
                    {"cbMissing", DialogElementKind::CheckBox}, {"sbGo", DialogElementKind::SpeedButton}};
    lan.translateDialog(dialog);
    EXPECT_EQ(dialog.caption, "Sample");
    EXPECT_EQ(dialog.captions, (std::map<std::size_t, std::string>{{0, "Name:"}, {1, "OK"}, {2, "Page"}, {5, "Go"}}));
    // A translated element without a hint key gets an empty hint; tab sheets get no hint at all.
    EXPECT_EQ(dialog.hints, (std::map<std::size_t, std::string>{{0, "The player's name"}, {1, ""}, {5, "Start now"}}));
}

TEST(TzvLan, TranslateDialogWithoutLanguageFileOrCaptionKey) {
    RecordingDialog dialog;
    dialog.parts = {{"btnOK", DialogElementKind::PushButton}};
    TzvLan notLoaded;
    notLoaded.translateDialog(dialog);
    EXPECT_EQ(dialog.caption, "Beispiel");
    EXPECT_TRUE(dialog.captions.empty());

    TzvLan lan;
    lan.loadLanguageFromBytes("[frmSample]\r\n_" + elementCode("btnOK") + "=OK\r\n");
    lan.translateDialog(dialog);
    EXPECT_EQ(dialog.caption, "");  // the caption key is missing: the caption is blanked
    EXPECT_EQ(dialog.captions[0], "OK");

    RecordingDialog other;
    other.name = "frmOther";  // no section at all
    lan.translateDialog(other);
    EXPECT_EQ(other.caption, "");
}

TEST(TzvLan, TwoElementsWithTheSameCodeGetTheSameText) {
    TzvLan lan;
    lan.loadLanguageFromBytes("[frmSample]\r\n_" + elementCode("lAbcd") + "=shared\r\n");
    RecordingDialog dialog;
    dialog.parts = {{"lAbcd", DialogElementKind::Label}, {"lAcbd", DialogElementKind::Label}};
    lan.translateDialog(dialog);
    EXPECT_EQ(dialog.captions[0], "shared");
    EXPECT_EQ(dialog.captions[1], "shared");
}

}  // namespace
}  // namespace rz
