/*
 * Turns level proofs into an HTML page and has the game draw the pictures it shows. WriteReport is
 * the entry point: it takes the pictures, composes the whole page in memory, then writes it in one
 * go. The pictures must come first, because the page chooses between an image and a note by
 * looking for the file on disk. DesignedCode ties the two halves together, since the replay code
 * it finds both drives the picture and is printed beside it. The difficulty and rule figures come
 * from level_rules.h, so the page agrees with the checks.
 */
#include "app/solve/level_report.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include "app/solve/catalogue.h"
#include "app/solve/level_rules.h"
#include "engine/base/html_escape.h"

namespace solve {

namespace {

namespace fs = std::filesystem;

// The text is cut at 31 characters plus the terminator, so a huge value is shortened instead of
// overrunning the buffer. Fixed(3.14159, 2) gives "3.14".
std::string Fixed(double value, int digits) {
    char text[32];
    std::snprintf(text, sizeof text, "%.*f", digits, value);
    return text;
}

// The replay code of the level's own winning board at its solution power, or "".
std::string DesignedCode(const LevelProof& p) {
    // Results stand in plays order, so one index pairs a play with its result; the second bound
    // covers a proof with fewer results than plays. The power is compared exactly, so
    // solutionPower must hold the very value the play was set up with.
    for (std::size_t i = 0; i < p.plays.size() && i < p.results.size(); ++i)
        if (p.plays[i].setup.assignment == p.solution && p.plays[i].setup.power == p.solutionPower)
            return p.results[i].replayCode;
    // No such play: TakePictures then skips the level, and its card shows an empty replay code.
    return "";
}

// Expects the name SceneName returns, not the raw level.location; both callers in Chart convert
// first. The returned pointers are string literals, so they stay valid for the whole run.
const char* LocationColour(const std::string& location) {
    static const std::map<std::string, const char*> colours = {
        {"Meadow", "#4f9a3e"}, {"Harbour", "#2f6fb3"}, {"Glacier", "#58b7c9"}};
    auto it = colours.find(location);
    // A location without an entry is drawn in grey, so a new one still shows up in the chart
    // before it gets a colour here.
    return it == colours.end() ? "#888" : it->second;
}

// Takes every picture: the game run per level, `jobs` at a time.
void TakePictures(const std::vector<LevelProof>& proofs, const fs::path& folder, const std::string& gameExe, int jobs) {
    // This overload throws when the folder cannot be made, and the exception leaves WriteReport
    // without going through its error string.
    fs::create_directories(folder);
    const fs::path scripts = folder / "scripts";
    fs::create_directories(scripts);
    int count = 0;
    for (const LevelProof& p : proofs) {
        const std::string code = DesignedCode(p);
        // Without a replay code there is nothing for the game to show, so no script is written and
        // the level does not count towards the run.
        if (code.empty()) continue;
        const fs::path picture = folder / (p.level.name + ".png");
        // Each run gets a data folder of its own, because several games run side by side and would
        // otherwise share one.
        const fs::path data = scripts / ("data-" + p.level.name);
        // The old picture goes first, so that when the game fails the existence test in
        // WriteReport finds nothing instead of an image from an earlier report.
        fs::remove(picture);
        // The replay builds the board in its first Building frame and lets go at once:
        // frame 40 shows the built board with the ball leaving its start.
        std::ofstream(scripts / (p.level.name + ".sh"))
            << "SDL_VIDEODRIVER=offscreen \"" << gameExe << "\" --screenshot \"" << picture.string()
            << "\" --frames 40 --size 540x960 --replay " << code << " --data-dir \"" << data.string()
            << "\" >/dev/null 2>&1\n";
        ++count;
    }
    // With no scripts the shell pattern would match nothing and the command would fail, so it is
    // not run at all.
    if (count) {
        // The cd makes ls print bare script names, which xargs hands to sh one at a time. The
        // lower bound of 1 matters because xargs reads -P 0 as "as many as possible".
        const std::string run = "cd \"" + scripts.string() + "\" && ls *.sh | xargs -P " + std::to_string(std::max(1, jobs)) +
                                " -n 1 sh";
        // A failure here is only a warning: the page is still written, and a level whose picture
        // is absent gets the note.
        if (std::system(run.c_str()) != 0) std::fprintf(stderr, "deflect-solve: some pictures could not be taken\n");
    }
    // The error code overload does not throw, so leftover scripts or data folders cannot stop the
    // report.
    std::error_code ignored;
    fs::remove_all(scripts, ignored);
}

std::string Chart(const std::vector<LevelProof>& proofs, const std::vector<std::string>& curveBroken) {
    const double width = 960, height = 320, left = 40, bottom = 30, top = 16;
    // Starting at 1 keeps the scale above zero when every difficulty is 0, since y divides by
    // maxD.
    double maxD = 1;
    for (const LevelProof& p : proofs) maxD = std::max(maxD, Difficulty(p));
    // Rounded up to an even number so that the top grid line, drawn in steps of 2, falls on the
    // upper edge: 7.3 becomes 8.
    maxD = std::ceil(maxD / 2) * 2;
    // The plot is 910 wide and split into equal slots; the lower bound of 1 avoids a division by
    // zero for an empty catalogue. With 10 levels a slot is 91 wide and the first point sits in
    // its middle, at 85.5.
    const double step = (width - left - 10) / std::max<std::size_t>(1, proofs.size());
    auto x = [&](std::size_t i) { return left + step * (static_cast<double>(i) + 0.5); };
    // SVG counts y downwards, so the value is subtracted from the base line: difficulty 0 lies at
    // 290 and maxD at 16. With maxD 8, difficulty 4 lies at 153.
    auto y = [&](double d) { return height - bottom - (height - bottom - top) * d / maxD; };
    std::ostringstream svg;
    svg << "<svg viewBox='0 0 " << width << " " << height << "' width='" << width << "' height='" << height
        << "' role='img' aria-label='difficulty per level'>";
    // Location bands.
    for (std::size_t i = 0; i < proofs.size();) {
        // j runs to the last level of an unbroken run with one location, and the next band starts
        // after it. A location that comes back later in the list gets a second band.
        std::size_t j = i;
        while (j + 1 < proofs.size() && proofs[j + 1].level.location == proofs[i].level.location) ++j;
        const std::string name = SceneName(proofs[i].level.location);
        svg << "<rect x='" << x(i) - step / 2 << "' y='" << top << "' width='" << step * static_cast<double>(j - i + 1)
            << "' height='" << height - bottom - top << "' fill='" << LocationColour(name) << "' opacity='0.08'/>";
        svg << "<text x='" << x(i) << "' y='" << top + 12 << "' font-size='12' fill='" << LocationColour(name) << "'>"
            << engine::EscapeHtml(name) << "</text>";
        i = j + 1;
    }
    for (int d = 0; d <= static_cast<int>(maxD); d += 2)
        svg << "<line x1='" << left << "' x2='" << width - 10 << "' y1='" << y(d) << "' y2='" << y(d)
            << "' stroke='#ddd'/><text x='" << left - 6 << "' y='" << y(d) + 4 << "' font-size='10' text-anchor='end'>" << d
            << "</text>";
    // The floor each level must keep: the level before it less the allowed dip.
    svg << "<polyline fill='none' stroke='#c33' stroke-dasharray='3 3' stroke-width='1' points='";
    // Starts at 1 because the first level has no predecessor. The floor is held at 0 so the line
    // stays inside the plot: after a level of 5.5 it is 3.5, after one of 1.2 it is 0.
    for (std::size_t i = 1; i < proofs.size(); ++i)
        svg << x(i) << "," << y(std::max(0.0, Difficulty(proofs[i - 1]) - kDifficultyDip)) << " ";
    svg << "'/>";
    svg << "<polyline fill='none' stroke='#333' stroke-width='1.5' points='";
    for (std::size_t i = 0; i < proofs.size(); ++i) svg << x(i) << "," << y(Difficulty(proofs[i])) << " ";
    svg << "'/>";
    for (std::size_t i = 0; i < proofs.size(); ++i) {
        const LevelProof& p = proofs[i];
        // A point turns red for a failure of its own or for a curve rule. Curve messages carry no
        // index, so they are matched by the "name:" they begin with, as BrokenCurveRules writes
        // them; the colon keeps "a1" from matching a message about "a10".
        bool broken = !p.Passed();
        for (const std::string& b : curveBroken)
            if (b.rfind(p.level.name + ":", 0) == 0) broken = true;
        // The link leads to the level's card further down the page, whose id is the same escaped
        // name.
        svg << "<a href='#" << engine::EscapeHtml(p.level.name) << "'><circle cx='" << x(i) << "' cy='" << y(Difficulty(p))
            << "' r='4' fill='" << (broken ? "#d22" : LocationColour(SceneName(p.level.location))) << "'><title>"
            << engine::EscapeHtml(p.level.name) << ": " << Fixed(Difficulty(p), 2) << "</title></circle></a>";
        if (p.level.number % 5 == 0 || i == 0)
            svg << "<text x='" << x(i) << "' y='" << height - bottom + 14 << "' font-size='10' text-anchor='middle'>"
                << p.level.number << "</text>";
    }
    svg << "</svg>";
    return svg.str();
}

}  // namespace

bool WriteReport(const std::string& file, const std::vector<LevelProof>& proofs,
                 const std::vector<std::string>& curveBroken, const std::string& gameExe, int jobs,
                 std::string& error) {
    const fs::path page(file);
    // For "out/levels.html" this is "out/levels-pictures".
    const fs::path folder = page.parent_path() / (page.stem().string() + "-pictures");
    TakePictures(proofs, folder, gameExe, jobs);

    int failed = 0;
    for (const LevelProof& p : proofs) failed += p.Passed() ? 0 : 1;
    std::ostringstream html;
    html << "<!doctype html><html lang='en'><head><meta charset='utf-8'><title>Deflect levels</title><style>"
            "body{font-family:sans-serif;margin:24px;color:#222;max-width:1200px}"
            "table{border-collapse:collapse;font-size:13px}td,th{border:1px solid #ccc;padding:3px 6px;text-align:right}"
            "td.l,th.l{text-align:left}tr.bad td{background:#fde4e4}"
            ".levels{display:flex;flex-wrap:wrap;gap:16px}.level{display:flex;gap:10px;border:1px solid #ddd;"
            "border-radius:6px;padding:8px;width:560px}.level img{width:180px;height:320px;object-fit:cover;"
            "background:#eee}.level.bad{border-color:#d22}.level dl{margin:0;font-size:13px;display:grid;"
            "grid-template-columns:auto auto;gap:2px 10px}.level dt{color:#666}.broken{color:#b11;font-size:12px}"
            "</style></head><body>";
    html << "<h1>Deflect levels</h1><p>" << proofs.size() << " levels; " << failed << " failed";
    if (!curveBroken.empty()) html << "; the difficulty curve breaks its rules";
    html << ". Difficulty = blocks the ball meets on the level's own board + log2(fillings / winning fillings); "
            "a level may fall at most "
         << Fixed(kDifficultyDip, 1)
         << " below the one before (the dashed red line), and each location's last level is among its three "
            "hardest.</p>";
    html << "<h2>Difficulty curve</h2>" << Chart(proofs, curveBroken);
    if (!curveBroken.empty()) {
        html << "<ul class='broken'>";
        for (const std::string& b : curveBroken) html << "<li>" << engine::EscapeHtml(b) << "</li>";
        html << "</ul>";
    }
    html << "<h2>Table</h2><table><tr><th>#</th><th class='l'>level</th><th class='l'>location</th><th>limit</th>"
            "<th>snaps</th><th>panel</th><th>fillings</th><th>winning</th><th>share</th><th>met</th><th>ways</th>"
            "<th>difficulty</th><th>own</th><th>unknown</th><th>plays</th><th class='l'>result</th></tr>";
    for (const LevelProof& p : proofs) {
        const Puzzle::Board& b = p.reading.board;
        // A level without fillings shows 0 instead of dividing by zero. 3 wins among 1200 fillings
        // give 0.25, printed as "0.25%".
        const double share = p.search.fillings ? 100.0 * static_cast<double>(p.Won()) / static_cast<double>(p.search.fillings) : 0;
        html << "<tr" << (p.Passed() ? "" : " class='bad'") << "><td>" << p.level.number << "</td><td class='l'><a href='#"
             << engine::EscapeHtml(p.level.name) << "'>" << engine::EscapeHtml(p.level.name) << "</a></td><td class='l'>"
             << engine::EscapeHtml(SceneName(p.level.location)) << "</td><td>" << p.level.exitLimit << "</td><td>" << b.snapPoints.size()
             << "</td><td>" << b.panel.size() << "</td><td>" << p.search.fillings << "</td><td>" << p.Won() << "</td><td>"
             << Fixed(share, 2) << "%</td><td>" << DesignedMet(p) << "</td><td>" << EssentialSolutions(p) << "</td><td>"
             << Fixed(Difficulty(p), 2) << "</td><td>" << (p.designedWins ? "yes" : "no") << "</td><td>" << p.search.unknown
             << "</td><td>" << p.plays.size() << "</td><td class='l'>" << (p.Passed() ? "ok" : "FAILED") << "</td></tr>";
    }
    html << "</table><h2>Levels</h2><div class='levels'>";
    for (const LevelProof& p : proofs) {
        const fs::path picture = folder / (p.level.name + ".png");
        html << "<div class='level" << (p.Passed() ? "" : " bad") << "' id='" << engine::EscapeHtml(p.level.name) << "'>";
        // Asks the disk rather than the proof, so a run of the game that left no file also ends in
        // the note.
        if (fs::exists(picture))
            html << "<img alt='the own board of the level' src='" << engine::EscapeHtml(folder.filename().string() + "/" + picture.filename().string())
                 << "'>";
        else
            html << "<div style='width:180px'>no picture: the level has no winning board of its own to show</div>";
        html << "<div><h3>" << p.level.number << ". " << engine::EscapeHtml(p.level.name) << " (" << engine::EscapeHtml(SceneName(p.level.location))
             << ")</h3><dl><dt>difficulty</dt><dd>" << Fixed(Difficulty(p), 2) << "</dd><dt>blocks met</dt><dd>"
             << DesignedMet(p) << "</dd><dt>fillings</dt><dd>" << p.search.fillings << "</dd><dt>winning</dt><dd>" << p.Won()
             << "</dd><dt>exit limit</dt><dd>" << p.level.exitLimit << "</dd><dt>essential solutions</dt><dd>"
             << EssentialSolutions(p) << "</dd><dt>replay code</dt><dd><code>" << engine::EscapeHtml(DesignedCode(p)) << "</code></dd></dl>";
        if (!p.failures.empty()) {
            html << "<ul class='broken'>";
            for (const std::string& f : p.failures) html << "<li>" << engine::EscapeHtml(f) << "</li>";
            html << "</ul>";
        }
        html << "</div></div>";
    }
    html << "</div></body></html>\n";
    // Binary mode keeps the line ends as composed on every platform.
    std::ofstream out(file, std::ios::binary);
    out << html.str();
    // A file that did not open leaves the stream in a failed state and the write does nothing, so
    // this one test covers that case too.
    if (!out) {
        error = file + ": cannot be written";
        return false;
    }
    return true;
}

}  // namespace solve
