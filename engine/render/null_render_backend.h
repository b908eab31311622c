#pragma once
// NullRenderBackend: draws nothing and records what it was asked, so that
// tests (and headless tools) can see which cameras rendered what. It keeps the
// most recent kMaxRecords views and screen batches; the totals count them all.

#include <cstddef>
#include <cstdint>
#include <deque>
#include <string>
#include <vector>

#include "engine/render/render_backend.h"

namespace engine {

class NullRenderBackend final : public RenderBackend {
public:
    static constexpr std::size_t kMaxRecords = 4096;

    struct RecordedView {
        ObjectId camera = 0;
        std::string cameraName;
        ObjectId target = 0;  // 0: the screen
        glm::ivec2 size{0};
        // The source of every item, in draw order.
        std::vector<ObjectId> sources;
        // The engine frame it was drawn in.
        std::int64_t frame = 0;
    };

    void BeginFrame(glm::ivec2 screenSize) override;
    void DrawView(const ViewDraw& view) override;
    void DrawScreen(const ScreenBatch& batch) override;
    void EndFrame() override;

    int FramesBegun() const noexcept { return framesBegun_; }
    int FramesEnded() const noexcept { return framesEnded_; }
    glm::ivec2 LastScreenSize() const noexcept { return screenSize_; }

    const std::deque<RecordedView>& Views() const noexcept { return views_; }
    std::size_t TotalViews() const noexcept { return totalViews_; }
    // Triangle counts of the recorded screen batches.
    const std::deque<std::size_t>& ScreenBatches() const noexcept { return screenBatches_; }
    std::size_t TotalScreenBatches() const noexcept { return totalScreenBatches_; }

    // Forgets the records (not the totals).
    void Clear();

private:
    int framesBegun_ = 0;
    int framesEnded_ = 0;
    glm::ivec2 screenSize_{0};
    std::deque<RecordedView> views_;
    std::deque<std::size_t> screenBatches_;
    std::size_t totalViews_ = 0;
    std::size_t totalScreenBatches_ = 0;
};

}  // namespace engine
