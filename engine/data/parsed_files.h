#pragma once
// ParsedFiles: JSON data files parsed once per run. The first Get of a file
// reads and parses it; later ones hand out the same parsed document as long
// as the file's size and modification time are unchanged (an edited file is
// read again). A file that cannot be read or is not valid JSON is never kept:
// each Get of it throws DataError (file, "", reason) again, and it is read
// again at the next Get, so a mended file loads. Main thread only.
//
// Keyed by the file's place on disk, so two project folders never mix. At
// most kCapacity documents are kept (the one used longest ago makes room),
// and the cache is never walked to free it at exit.
//
// Parsing again a file that made room is the only cost of the bound: what a
// caller holds stays valid (documents are shared).

#include <cstddef>
#include <memory>
#include <string_view>

#include <nlohmann/json.hpp>

namespace engine {

class ParsedFiles {
public:
    // The parsed document of the file at this project path.
    static std::shared_ptr<const nlohmann::json> Get(std::string_view projectPath);
    static constexpr std::size_t kCapacity = 64;

    // How many documents are kept now.
    static std::size_t KeptCount();
    // Forgets every kept document.
    static void Clear();
};

}  // namespace engine
