#pragma once
// GestureSystem: the running engine's shared set of gesture recognizers.
// Every frame, in the Input stage after the input state (hook order
// kGestures), it updates each enabled recognizer in the order they were
// added; their StateUpdated listeners run from there.
//
//   auto& press = engine::GestureSystem::Instance().Add(
//       std::make_unique<engine::LongPressGestureRecognizer>(), this);
//   press.StateUpdated().AddListener(...);
//
// A recognizer may be tied to an owner object: it is dropped (without any
// further update) once the owner is destroyed, so a listener bound to a
// destroyed component is never called. Without an owner it stays until Remove
// or until the engine ends.

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/object.h"
#include "engine/input/gesture_recognizer.h"

namespace engine {

class GestureSystem : public EngineService {
public:
    // The density assumed when the platform reports none.
    static constexpr float kDefaultMobileDpi = 160.0f;
    static constexpr float kDefaultDesktopDpi = 96.0f;

    explicit GestureSystem(Engine& engine);
    ~GestureSystem() override;
    GestureSystem(const GestureSystem&) = delete;
    GestureSystem& operator=(const GestureSystem&) = delete;

    // The current engine's instance (made on first use).
    static GestureSystem& Instance();

    // Takes the recognizer; it is updated from the next frame on. A null recognizer raises MissingArgumentError.
    GestureRecognizer& Add(std::unique_ptr<GestureRecognizer> recognizer, const Object* owner = nullptr);
    template <class T>
    T& Add(std::unique_ptr<T> recognizer, const Object* owner = nullptr) {
        T* raw = recognizer.get();
        Add(std::unique_ptr<GestureRecognizer>(std::move(recognizer)), owner);
        return *raw;
    }
    // Drops a recognizer; returns false when it is not registered. Safe from a StateUpdated listener.
    bool Remove(const GestureRecognizer& recognizer);
    int Count() const noexcept;

    // Screen pixels per centimetre on this platform.
    float PixelsPerCm() const;

    // One frame: called by the Input-stage hook.
    void Update();
    // True when an enabled recognizer awaits time (GestureRecognizer::AwaitsTime).
    bool AwaitsTime() const noexcept;

private:
    struct Entry {
        std::unique_ptr<GestureRecognizer> recognizer;
        ObjectId owner = 0;  // 0: none
        bool removed = false;
    };
    void Sweep();

    Engine& engine_;
    std::uint64_t hook_ = 0;
    std::vector<Entry> entries_;
    bool updating_ = false;
};

}  // namespace engine
