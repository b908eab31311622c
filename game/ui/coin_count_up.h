#pragma once
// CoinCountUp: the result screen's coin row. Play(before, earned) shows
// "+earned" and, after `delaySeconds`, counts every CoinBalanceLabel that is
// loaded (the row's own and the one beside the level badge) from `before` up
// to `before + earned` over `countSeconds` (OutQuad), playing `countSound`
// once as the count starts. With nothing earned the row shows the balance
// and no "+" and nothing plays. The component runs frames only while it counts.

#include <vector>

#include "engine/core/component.h"
#include "engine/core/ref.h"

namespace engine {
class AudioClip;
class AudioSource;
class Text;
}  // namespace engine

namespace UI {

class CoinBalanceLabel;

class CoinCountUp : public engine::Component {
    DEFLECT_COMPONENT(CoinCountUp)
public:
    void Play(int before, int earned);
    // True from Play until the count has reached its end.
    bool Counting() const noexcept { return counting_; }

    void Awake() override;
    void Update() override;
    void Reflect(engine::FieldVisitor& v) override;

private:
    void ShowAll(int coins);

    engine::Ref<engine::Text> earnedLabel;
    engine::Ref<engine::AudioSource> audioSource;
    engine::Ref<engine::AudioClip> countSound;
    float delaySeconds = 0.45f;
    float countSeconds = 0.8f;

    std::vector<engine::Ref<CoinBalanceLabel>> labels_;
    int from_ = 0;
    int to_ = 0;
    float elapsed_ = 0.0f;
    bool counting_ = false;
    bool soundPlayed_ = false;
};

}  // namespace UI
