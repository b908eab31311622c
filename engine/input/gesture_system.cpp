#include "engine/input/gesture_system.h"

#include <algorithm>

#include "engine/base/errors.h"
#include "engine/core/time.h"
#include "engine/input/input_state.h"

namespace engine {
namespace {
constexpr float kCmPerInch = 2.54f;
}  // namespace

GestureSystem::GestureSystem(Engine& engine) : engine_(engine) {
    engine_.Service<InputState>();  // the recognizers read it: make sure it is updated first
    hook_ = engine_.AddHook(FrameHook::Input, hook_order::kGestures, "gestures", [this] { Update(); });
}

GestureSystem::~GestureSystem() { engine_.RemoveHook(hook_); }

GestureSystem& GestureSystem::Instance() { return Engine::Current().Service<GestureSystem>(); }

GestureRecognizer& GestureSystem::Add(std::unique_ptr<GestureRecognizer> recognizer, const Object* owner) {
    if (!recognizer) throw MissingArgumentError("recognizer", "GestureSystem::Add needs a recognizer to add.");
    GestureRecognizer& ref = *recognizer;
    entries_.push_back(Entry{std::move(recognizer), owner ? owner->Id() : 0, false});
    return ref;
}

bool GestureSystem::Remove(const GestureRecognizer& recognizer) {
    for (Entry& entry : entries_) {
        if (entry.recognizer.get() != &recognizer || entry.removed) continue;
        entry.removed = true;
        if (!updating_) Sweep();
        return true;
    }
    return false;
}

int GestureSystem::Count() const noexcept {
    return static_cast<int>(std::count_if(entries_.begin(), entries_.end(), [](const Entry& e) {
        return !e.removed && (e.owner == 0 || Object::IsAlive(e.owner));
    }));
}

float GestureSystem::PixelsPerCm() const {
    const Platform& platform = engine_.GetPlatform();
    float dpi = platform.ScreenDpi();
    if (!(dpi > 0)) dpi = platform.IsMobile() ? kDefaultMobileDpi : kDefaultDesktopDpi;
    return dpi / kCmPerInch;
}

void GestureSystem::Update() {
    const GestureFrame frame{engine_.Service<InputState>(), Time::UnscaledTime(), PixelsPerCm()};
    updating_ = true;
    // Recognizers added by a listener wait for the next frame.
    std::size_t count = entries_.size();
    for (std::size_t i = 0; i < count; ++i) {
        Entry& entry = entries_[i];
        if (entry.owner != 0 && !Object::IsAlive(entry.owner)) entry.removed = true;
        if (entry.removed || !entry.recognizer->Enabled()) continue;
        GestureRecognizer* recognizer = entry.recognizer.get();
        Engine::Guard("gesture update", [&] { recognizer->Update(frame); });
    }
    updating_ = false;
    Sweep();
}

void GestureSystem::Sweep() {
    entries_.erase(std::remove_if(entries_.begin(), entries_.end(), [](const Entry& e) { return e.removed; }),
                   entries_.end());
}

bool GestureSystem::AwaitsTime() const noexcept {
    for (const Entry& entry : entries_)
        if (!entry.removed && entry.recognizer->Enabled() && entry.recognizer->AwaitsTime()) return true;
    return false;
}

}  // namespace engine
