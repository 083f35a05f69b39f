// Speed of the XML store: the settings document written and read, and a large contact
// import file parsed and walked with the cursor.
#include <benchmark/benchmark.h>

#include <string>

#include "settings/game_data.h"
#include "settings/settings_file.h"
#include "settings/xml_library.h"

namespace {

// This measures turning default-filled settings into document text.
void BM_SettingsDocumentText(benchmark::State& state) {
    rz::TGameData data;
    rz::setMissingDocumentDefaults(data);
    for (auto _ : state) benchmark::DoNotOptimize(rz::settingsDocumentText(data));
}
BENCHMARK(BM_SettingsDocumentText);

void BM_SettingsDocumentParse(benchmark::State& state) {
    rz::TGameData data;
    rz::setMissingDocumentDefaults(data);
    // The text is built once, outside timing; each iteration parses it into a fresh library and
    // reads one integer, so the parse result is used.
    const std::string text = rz::settingsDocumentText(data);
    for (auto _ : state) {
        rz::TxmlLibrary xml;
        xml.parse(text);
        benchmark::DoNotOptimize(xml.readInteger("RizaZive.Settings.Screen.Width", 0));
    }
    // Bytes processed is iterations times the text length, so the report shows parse throughput.
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_SettingsDocumentParse);

void BM_ImportFileWalk(benchmark::State& state) {
    // The import file holds state.range(0) Spieler entries with CRLF line endings.
    std::string text = "<?xml version=\"1.0\"?>\r\n<NewDataSet>\r\n";
    for (int i = 0; i < state.range(0); ++i)
        text += "  <Spieler><Name>Name" + std::to_string(i) +
                "</Name><Vorname>Vorname</Vorname><Geburtsdatum>1980-01-01</Geburtsdatum>"
                "<Geschlecht>true</Geschlecht><Ort>Ort</Ort></Spieler>\r\n";
    text += "</NewDataSet>\r\n";
    for (auto _ : state) {
        rz::TxmlLibrary xml;
        xml.parse(text);
        // The cursor walks the children of NewDataSet. The sum of the Name lengths keeps the walk
        // from being optimised away; for example, "Name0" adds 5.
        xml.openNode("NewDataSet", false);
        std::size_t n = 0;
        for (xml.first(); !xml.atEnd(); xml.next())
            n += rz::TxmlLibrary::readChildString(xml.current(), "Name", "").size();
        benchmark::DoNotOptimize(n);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}
// Running with 100 and with 10000 entries shows how the walk scales with file size.
BENCHMARK(BM_ImportFileWalk)->Arg(100)->Arg(10000);

}  // namespace

BENCHMARK_MAIN();
