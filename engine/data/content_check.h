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
// verdicts. Assets other than scenes are always loaded.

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
    // Checks every file; returns (and keeps) one fault per broken file, in path
    // order. With `keptVerdicts`, the scenes' verdicts are kept in that file (see above).
    static const std::vector<ContentFault>& Run(const std::filesystem::path& keptVerdicts = {});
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
