#pragma once
// UIRoot: the single entry point through which game logic reaches the
// interface panels, the build panel and the result screen. One lives in the
// main scene; reach it as UIRoot::Instance().

#include "engine/core/ref.h"
#include "game/util/component_singleton.h"

namespace UI {
class BuildPanel;
class ResultScreen;
}  // namespace UI

class UIRoot : public ComponentSinglton<UIRoot> {
    DEFLECT_COMPONENT(UIRoot)
public:
    // The build panel and the result screen set in the editor; empty when unset
    // (using an empty one raises NullReferenceError).
    const engine::Ref<UI::BuildPanel>& BuildPanel() const noexcept { return buildPanel; }
    const engine::Ref<UI::ResultScreen>& ResultScreen() const noexcept { return resultScreen; }

    void Reflect(engine::FieldVisitor& v) override;

private:
    engine::Ref<UI::BuildPanel> buildPanel;
    engine::Ref<UI::ResultScreen> resultScreen;
};
