#include "game/levels/level_list.h"

#include <stdexcept>

#include <nlohmann/json.hpp>

#include "engine/data/data_error.h"
#include "engine/data/json_fields.h"

const LevelData& LevelList::at(std::size_t i) const {
    if (i >= size()) throw std::out_of_range("LevelList::at: index " + std::to_string(i) + " >= " + std::to_string(size()));
    return Read(i);
}

LevelData& LevelList::at(std::size_t i) {
    if (i >= size()) throw std::out_of_range("LevelList::at: index " + std::to_string(i) + " >= " + std::to_string(size()));
    return Read(i);
}

void LevelList::push_back(LevelData entry) {
    entries_.push_back(std::move(entry));
    if (!read_.empty()) {
        read_.push_back(1);
        spans_.push_back({});
    }
}

void LevelList::clear() { *this = LevelList(); }

void LevelList::Assign(std::size_t i, const LevelList& from, std::size_t j) {
    const bool fromRead = from.read_.empty() || from.read_.at(j);
    if (!fromRead && text_ != from.text_) {
        from.Read(j);  // another file's entry: taken as read
        Assign(i, from, j);
        return;
    }
    if (!fromRead && read_.empty()) {
        // This list becomes lazy over the same text.
        read_.assign(entries_.size(), 1);
        spans_.assign(entries_.size(), {});
        text_ = from.text_;
        file_ = from.file_;
        pointer_ = from.pointer_;
    }
    entries_.at(i) = from.entries_.at(j);
    if (!read_.empty()) {
        read_[i] = fromRead ? 1 : 0;
        spans_[i] = fromRead ? engine::JsonSpan{} : from.spans_[j];
    }
}

int LevelList::FindScene(const std::string& scenePath) const {
    const std::string quoted = "\"" + scenePath + "\"";
    for (std::size_t i = 0; i < entries_.size(); ++i) {
        if (!read_.empty() && !read_[i]) {
            // An entry whose text does not hold the path (nor an escape that could spell it) is not it.
            const std::string_view text = std::string_view(*text_).substr(spans_[i].begin, spans_[i].end - spans_[i].begin);
            if (text.find(quoted) == std::string_view::npos && text.find('\\') == std::string_view::npos) continue;
        }
        if (Read(i).Scene.ScenePath() == scenePath) return static_cast<int>(i);
    }
    return -1;
}

std::vector<LevelData>& LevelList::All() {
    for (std::size_t i = 0; i < entries_.size(); ++i) Read(i);
    read_.clear();
    spans_.clear();
    text_.reset();
    return entries_;
}

void LevelList::ReadLater(std::shared_ptr<const std::string> text, std::vector<engine::JsonSpan> spans, std::string file,
                          std::string pointer) {
    entries_.assign(spans.size(), LevelData{});
    read_.assign(spans.size(), 0);
    spans_ = std::move(spans);
    text_ = std::move(text);
    file_ = std::move(file);
    pointer_ = std::move(pointer);
}

std::size_t LevelList::ReadCount() const noexcept {
    if (read_.empty()) return entries_.size();
    std::size_t count = 0;
    for (const unsigned char r : read_) count += r;
    return count;
}

LevelData& LevelList::Read(std::size_t i) const {
    LevelData& entry = entries_[i];
    if (read_.empty() || read_[i]) return entry;
    const std::string pointer = pointer_ + "/" + std::to_string(i);
    const engine::JsonSpan span = spans_[i];
    nlohmann::json document;
    try {
        document = nlohmann::json::parse(text_->begin() + static_cast<std::ptrdiff_t>(span.begin),
                                         text_->begin() + static_cast<std::ptrdiff_t>(span.end));
    } catch (const nlohmann::json::parse_error& e) {
        throw engine::DataError(file_, pointer, std::string("not valid JSON: ") + e.what());
    }
    LevelData read;
    engine::JsonFieldReader reader(document, file_, pointer, nullptr);
    read.Reflect(reader);
    reader.CheckAllKeysUsed();
    entry = std::move(read);
    read_[i] = 1;
    return entry;
}
