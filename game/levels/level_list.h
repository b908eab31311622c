#pragma once
// LevelList: the level catalogue's entries, each read from its file when it
// is first asked for. A catalogue of thousands of levels then costs at start
// only finding where each entry lies in the file; a start reads the one entry
// it plays (and a copy of the list shares the file's text and what was read).
//
// A list filled in code (push_back) or read whole (All(), which the field
// reflection uses) holds its entries as any vector would. Reading an entry
// that cannot be read raises engine::DataError naming the file and the entry;
// lists are read lazily only from a file whose check stands (see
// SettingsAsset::LazyList), so that only comes from a file changed while the
// game runs. Indexing past the end raises std::out_of_range (at) as a vector does.

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/data/json_skim.h"
#include "game/levels/level_data.h"

class LevelList {
public:
    std::size_t size() const noexcept { return entries_.size(); }
    bool empty() const noexcept { return entries_.empty(); }
    const LevelData& operator[](std::size_t i) const { return Read(i); }
    LevelData& operator[](std::size_t i) { return Read(i); }
    const LevelData& at(std::size_t i) const;
    LevelData& at(std::size_t i);
    const LevelData& back() const { return Read(size() - 1); }
    LevelData& back() { return Read(size() - 1); }
    void push_back(LevelData entry);
    void clear();

    // Entry `i` becomes entry `j` of `from` (read or not).
    void Assign(std::size_t i, const LevelList& from, std::size_t j);
    // The index of the first entry whose scene is `scenePath`, or -1; reads only
    // the entries whose text names it.
    int FindScene(const std::string& scenePath) const;
    // Every entry, read: the list as a plain vector from here on.
    std::vector<LevelData>& All();
    // The entries lie at `spans` of `text`, the JSON array at `pointer` of `file`.
    void ReadLater(std::shared_ptr<const std::string> text, std::vector<engine::JsonSpan> spans, std::string file,
                   std::string pointer);
    // How many entries have been read (for tests and benchmarks).
    std::size_t ReadCount() const noexcept;

private:
    LevelData& Read(std::size_t i) const;

    mutable std::vector<LevelData> entries_;
    // Per entry, while some are unread: 1 once read (empty: every entry is read).
    mutable std::vector<unsigned char> read_;
    std::vector<engine::JsonSpan> spans_;
    std::shared_ptr<const std::string> text_;
    std::string file_, pointer_;
};
