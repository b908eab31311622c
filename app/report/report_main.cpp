// deflect-report: the level funnel of the collected events as one HTML page.
//
//   deflect-report (--store FILE | --clickhouse URL) --out FILE.html [--catalogue FILE]

#include <cstdio>
#include <exception>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/collector/store_options.h"
#include "app/report/funnel_data.h"
#include "app/report/html_report.h"
#include "app/report/level_catalogue.h"
#include "engine/analytics/analytics_client.h"
#include "engine/analytics/analytics_event.h"
#include "engine/base/errors.h"

namespace {

constexpr const char* kUsage =
    "usage: deflect-report (--store FILE | --clickhouse URL) --out FILE.html [--catalogue FILE]\n"
    "  --store FILE       the collector's SQLite file (default events.db)\n"
    "  --clickhouse URL   the collector's ClickHouse, e.g. http://127.0.0.1:8123/?database=deflect\n"
    "  --out FILE.html    where the page goes\n"
    "  --catalogue FILE   the game's level catalogue, for each level's location and order\n"
    "                     (default assets/settings/levels.asset here, else in the source tree)\n";

// The catalogue beside the working folder, else the one of the source tree this was built from.
std::string DefaultCatalogue() {
    // A relative path, so the result depends on the folder the program is started in. The source
    // tree is the fallback, and an empty result means that neither file exists, which main treats
    // as having no catalogue.
    const std::string here = "assets/settings/levels.asset";
    if (std::filesystem::exists(here)) return here;
    const std::string source = std::string(DEFLECT_SOURCE_DIR) + "/" + here;
    return std::filesystem::exists(source) ? source : "";
}

// Writes the full text to a neighbouring file and then renames it over the target, so a failed
// write leaves an earlier page untouched. Being in the same folder keeps the rename within one
// file system.
void WriteAtomically(const std::filesystem::path& file, const std::string& text) {
    std::filesystem::path temporary = file;
    // Appends to the file name without a separator: report.html becomes report.html.tmp.
    temporary += ".tmp";
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out << text;
        // Closing flushes the buffer, and a full disk may show only then, so the stream is tested
        // after it. The one test also covers a failed open or write.
        out.close();
        if (!out) throw engine::Error("The page cannot be written to " + temporary.string() + ".");
    }
    std::error_code error;
    std::filesystem::rename(temporary, file, error);
    if (error) throw engine::Error("The page cannot be written to " + file.string() + " (" + error.message() + ").");
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    StoreOptions storeOptions;
    std::string out;
    std::string catalogueFile;
    // Mistakes in the arguments end here with the usage text and exit code 2; failures of the work
    // itself are caught by the second block and give exit code 1.
    try {
        for (std::size_t i = 0; i < args.size(); ++i) {
            const std::string& a = args[i];
            // Returns the argument after the option and moves `i` onto it, so the loop goes on
            // behind it: for "--out page.html" at 0 and 1, `i` becomes 1 and the next round starts
            // at 2. `a` was bound before the move and still names the option in the message. An
            // empty value is refused like a missing one.
            auto value = [&]() -> const std::string& {
                if (i + 1 >= args.size() || args[i + 1].empty()) throw engine::Error("The option " + a + " needs a value.");
                return args[++i];
            };
            if (a == "--out") out = value();
            else if (a == "--catalogue") catalogueFile = value();
            else if (a == "--help" || a == "-h") {
                std::fputs(kUsage, stdout);
                return 0;
            } else if (!ParseStoreOption(args, i, storeOptions)) {
                throw engine::Error("Unknown argument '" + a + "'.");
            }
        }
        if (out.empty()) throw engine::Error("Say where the page goes with --out FILE.html.");
    } catch (const std::exception& error) {
        std::fprintf(stderr, "deflect-report: %s\n%s", error.what(), kUsage);
        return 2;
    }
    try {
        if (catalogueFile.empty()) catalogueFile = DefaultCatalogue();
        std::vector<CatalogueLevel> catalogue;
        // Having no catalogue is only worth a warning, and the report goes on with an empty list.
        // A file that was found or named but cannot be read is an error instead, thrown by
        // ReadLevelCatalogue.
        if (catalogueFile.empty()) {
            std::fprintf(stderr, "deflect-report: no level catalogue found (--catalogue FILE); levels are shown without "
                                 "their locations, in the order of their names.\n");
        } else {
            catalogue = ReadLevelCatalogue(catalogueFile);
        }
        std::unique_ptr<EventStore> store = OpenStore(storeOptions, StoreUse::Report);
        ReportData data = ReadReport(*store, catalogue);
        ReportPage page{store->Describe(), engine::FormatUtcTime(engine::AnalyticsClient::SystemWallClock())};
        // The page is rendered completely before WriteAtomically opens a file, so an error while
        // rendering leaves nothing on disk.
        WriteAtomically(out, RenderHtmlReport(data, page));
        std::printf("Report of %lld events from %lld players written to %s\n", static_cast<long long>(data.events),
                    static_cast<long long>(data.installs), out.c_str());
    } catch (const std::exception& error) {
        std::fprintf(stderr, "deflect-report: %s\n", error.what());
        return 1;
    }
    return 0;
}
