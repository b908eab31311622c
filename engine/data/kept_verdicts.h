#pragma once
// KeptVerdicts: what the start-up content check found, kept in a small text
// file between runs. It holds the program's stamp, the digest of every file
// checked (with the stamp it had, so that an unchanged file needs no reading
// to be known unchanged) and the faults found. A file that cannot be read,
// is damaged or comes from another format version reads as empty: the check
// then starts over. Writing goes through a temporary file and a rename, so a
// kill leaves the old file or the new one (it is a cache: nothing is synced).

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/data/content_check.h"
#include "engine/data/file_stamp.h"

namespace engine {

struct KeptFile {
    std::string path;  // project path
    FileStamp stamp;
    std::uint64_t digest = 0;
    bool read = true;  // false: the file could not be read, and `digest` means nothing
};

struct KeptVerdicts {
    FileStamp program;
    std::uint64_t key = 0;  // the digest of the program's stamp and every file's path and digest
    std::vector<KeptFile> files;  // in path order
    std::vector<ContentFault> faults;

    static KeptVerdicts Read(const std::filesystem::path& file);
    // False when the file could not be written (the check goes on without it).
    bool Write(const std::filesystem::path& file) const;
};

// A 64-bit digest of bytes, to tell one version of a file from another (not
// against an attacker: the files are the game's own). Eight bytes a step, so
// that digesting every shipped file costs little beside reading it.
std::uint64_t DigestOf(std::string_view bytes, std::uint64_t seed = 0xcbf29ce484222325ull);

}  // namespace engine
