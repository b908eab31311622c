#pragma once
// ContentCheck: one pass over every shipped data file at start-up, so that a
// broken install is found before the first level needs the broken file.
//
// Run() loads every asset file under `assets/` that some loader knows
// (settings assets, prefabs, materials, meshes, fonts...; they stay loaded, as
// they would be at first use) and builds every scene file once without a
// scene (JsonSceneLoader::CheckSceneFile). It logs nothing; the caller decides
// how to report the faults. The faults of the last run stay readable through
// FaultOf, so a later load of a known-broken file need not be tried again.
// Needs a current engine with data loading installed. Main thread only.
//
// Building every scene is what grows with content, so its verdicts can be
// kept between runs in a file (Run(file), in the data folder): they are
// reused, and no scene is built, while the program and every file under
// `assets/` are the ones they were found with (the same bytes, told by a
// digest of each file; a file whose size and modification time are unchanged
// is not read again). Any change builds every scene again and keeps the new
// verdicts. Assets other than scenes are loaded unless their verdict is known
// (then they load at first use).
//
// The verdicts can also come packaged with the game (made at build time by
// MakePackaged, over the same files): a scene whose bytes are the packaged
// ones, while every file that is not a scene is the packaged one too, takes
// the packaged verdict and is not built, so not even a first start (an empty
// data folder) builds a shipped scene; an asset with the packaged bytes is
// not loaded either. A scene that differs, or is not in the
// packaged list, is built as above; what the run found is kept in the data
// folder as always.

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

struct ContentFault {
    std::string file;     // project path
    std::string message;  // the DataError: file, place in it and reason
};

class ContentCheck {
public:
    // The packaged verdicts' file name, beside the game's executable.
    static constexpr std::string_view kPackagedFileName = "packaged_verdicts.txt";
    // Checks every file; returns (and keeps) one fault per broken file, in path
    // order. With `keptVerdicts`, the scenes' verdicts are kept in that file (see above).
    static const std::vector<ContentFault>& Run(const std::filesystem::path& keptVerdicts = {},
                                                const std::filesystem::path& packagedVerdicts = {});
    // Reads the packaged verdicts, before any asset loads (Run reads them
    // again if the file changed). An empty path or an unreadable file: none.
    static void UsePackaged(const std::filesystem::path& packagedVerdicts);
    // True when the packaged verdicts know a file at `path` with exactly these
    // bytes and found no fault in it: its own checks stand without running.
    static bool Vouches(std::string_view path, std::string_view bytes);
    // Builds every scene (nothing reused) and writes the verdicts to package
    // with the game to `file`. False when the file could not be written.
    static bool MakePackaged(const std::filesystem::path& file);
    // How many scene files the last Run built (none when their verdicts were kept).
    static int ScenesBuilt();
    // Every fault the last Run found, in path order.
    static const std::vector<ContentFault>& Faults();
    // The fault the last Run found in the file at `path`, or nullptr.
    static const ContentFault* FaultOf(std::string_view path);
    // Forgets the last run's faults.
    static void Clear();
};

}  // namespace engine
