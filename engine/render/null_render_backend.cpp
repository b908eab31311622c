#include "engine/render/null_render_backend.h"

#include "engine/core/engine.h"
#include "engine/core/time.h"
#include "engine/render/render_texture.h"

namespace engine {
namespace {

template <class T>
void Keep(std::deque<T>& records, T record) {
    records.push_back(std::move(record));
    if (records.size() > NullRenderBackend::kMaxRecords) records.pop_front();
}

std::int64_t FrameNow() { return Engine::CurrentOrNull() ? Time::FrameCount() : 0; }

}  // namespace

void NullRenderBackend::BeginFrame(glm::ivec2 screenSize) {
    ++framesBegun_;
    screenSize_ = screenSize;
}

void NullRenderBackend::DrawView(const ViewDraw& view) {
    RecordedView r;
    r.camera = view.camera;
    r.cameraName = view.cameraName;
    r.target = view.target ? view.target->Id() : 0;
    r.size = view.size;
    r.frame = FrameNow();
    for (const DrawItem& item : view.items) r.sources.push_back(item.source);
    Keep(views_, std::move(r));
    ++totalViews_;
}

void NullRenderBackend::DrawScreen(const ScreenBatch& batch) {
    Keep(screenBatches_, batch.indices.size() / 3);
    ++totalScreenBatches_;
}

void NullRenderBackend::EndFrame() { ++framesEnded_; }

void NullRenderBackend::Clear() {
    views_.clear();
    screenBatches_.clear();
}

}  // namespace engine
