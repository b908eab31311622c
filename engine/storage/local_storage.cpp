#include "engine/storage/local_storage.h"

#include <cstdlib>

#include <emscripten.h>

#include "engine/base/log.h"
#include "engine/storage/browser_settings_backend.h"
#include "engine/storage/memory_settings_backend.h"

namespace {

// Each returns a text made with malloc (the caller frees it), or null.
// clang-format off
EM_JS(char*, deflect_local_storage_unavailable, (), {
    try {
        if (typeof window === 'undefined') return allocateUTF8('node: no browser storage');
        localStorage.getItem('deflect.probe');
        return 0;
    } catch (e) {
        return allocateUTF8(String(e));
    }
});

EM_JS(char*, deflect_local_storage_write_refused, (), {
    try {
        localStorage.setItem('deflect.probe', '1');
        localStorage.removeItem('deflect.probe');
        return 0;
    } catch (e) {
        return allocateUTF8(String(e));
    }
});

// The page shows the player that progress is not kept (once is enough).
EM_JS(void, deflect_storage_problem, (const char* reason), {
    if (typeof Module !== 'undefined' && Module.onStorageProblem) Module.onStorageProblem(UTF8ToString(reason));
});

EM_JS(char*, deflect_local_storage_keys, (), {
    try {
        var keys = [];
        for (var i = 0; i < localStorage.length; ++i) keys.push(localStorage.key(i));
        return allocateUTF8(keys.join('\n'));
    } catch (e) {
        return 0;
    }
});

EM_JS(char*, deflect_local_storage_get, (const char* key, int keyLength), {
    try {
        var value = localStorage.getItem(UTF8ToString(key, keyLength));
        return value === null ? 0 : allocateUTF8(value);
    } catch (e) {
        return 0;
    }
});

EM_JS(char*, deflect_local_storage_set, (const char* key, int keyLength, const char* value, int valueLength), {
    try {
        localStorage.setItem(UTF8ToString(key, keyLength), UTF8ToString(value, valueLength));
        return 0;
    } catch (e) {
        return allocateUTF8(String(e));
    }
});

EM_JS(char*, deflect_local_storage_remove, (const char* key, int keyLength), {
    try {
        localStorage.removeItem(UTF8ToString(key, keyLength));
        return 0;
    } catch (e) {
        return allocateUTF8(String(e));
    }
});
// clang-format on

std::optional<std::string> Take(char* text) {
    if (!text) return std::nullopt;
    std::string out(text);
    std::free(text);
    return out;
}

int Length(std::string_view text) { return static_cast<int>(text.size()); }

bool OnPage() { return EM_ASM_INT({ return typeof window !== 'undefined'; }) != 0; }

std::optional<std::string> Refused(std::optional<std::string> failure) {
    if (failure && OnPage()) deflect_storage_problem(failure->c_str());
    return failure;
}

}  // namespace

namespace engine {


std::optional<std::string> LocalStorage::Unavailable() { return Refused(Take(deflect_local_storage_unavailable())); }

std::optional<std::string> LocalStorage::WriteRefused() { return Refused(Take(deflect_local_storage_write_refused())); }

std::vector<std::string> LocalStorage::Keys() const {
    std::vector<std::string> keys;
    std::optional<std::string> all = Take(deflect_local_storage_keys());
    if (!all || all->empty()) return keys;
    std::size_t start = 0;
    while (true) {
        std::size_t end = all->find('\n', start);
        keys.push_back(all->substr(start, end - start));
        if (end == std::string::npos) break;
        start = end + 1;
    }
    return keys;
}

std::optional<std::string> LocalStorage::Get(std::string_view key) const {
    return Take(deflect_local_storage_get(key.data(), Length(key)));
}

std::optional<std::string> LocalStorage::Set(std::string_view key, std::string_view value) {
    return Refused(Take(deflect_local_storage_set(key.data(), Length(key), value.data(), Length(value))));
}

std::optional<std::string> LocalStorage::Remove(std::string_view key) {
    return Refused(Take(deflect_local_storage_remove(key.data(), Length(key))));
}

std::unique_ptr<SettingsBackend> BrowserSettingsBackend::Open() {
    if (std::optional<std::string> reason = LocalStorage::Unavailable()) {
        // Expected under node (the headless checks); on a page the player loses progress.
        Log::Write(OnPage() ? LogLevel::Error : LogLevel::Warning, "Stored settings: the browser's storage cannot be used (" + *reason +
                   "); progress is kept for this run only.");
        return std::make_unique<MemorySettingsBackend>();
    }
    // A full storage still holds the progress made so far: it is read, and
    // each change is tried again (and reported) as it comes.
    if (std::optional<std::string> reason = LocalStorage::WriteRefused())
        Log::Error("Stored settings: the browser's storage takes no changes (" + *reason +
                   "); the progress stored so far is read, new progress holds for this run only.");
    return std::make_unique<BrowserSettingsBackend>(std::make_unique<LocalStorage>());
}

}  // namespace engine
