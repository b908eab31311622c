#pragma once
// SkinsPanel: the looks shop behind the button beside the gear. Open, it
// shows a grid of tiles: the ball skins first (the default look, then the
// catalogue's), each a picture of the ball in that skin turning on a preview
// stage (a DrawerItem stage, like the build panel's previews, drawn into a
// render texture every frame while the panel is open), then the trail
// styles as colour swatches. A tile says "IN USE", "OWNED" or its price.
//   * An owned tile puts that look on at once (and on the ball on the board).
//   * A locked tile the balance covers asks "Buy NAME for N?"; YES buys it
//     (SkinShop::Buy: coins, unlock, "skin_unlock"), plays `buySound` and
//     counts the balance down; NO closes the question.
//   * A locked tile the balance does not cover says how many coins are missing.
// The panel is hidden through its canvas group; while open its backdrop takes
// every touch meant for the interface and the board below. Closed, the
// component runs no frames and the stages draw nothing.

#include <memory>
#include <string>
#include <vector>

#include "engine/base/subscription.h"
#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "game/levels/skin_catalogue.h"

namespace engine {
class AudioClip;
class AudioSource;
class Button;
class CanvasGroup;
class GameObject;
class MeshRenderer;
class RectTransform;
class RenderTexture;
class Text;
class Transform;
}  // namespace engine
class DrawerItem;

namespace UI {

class SkinTile;

class SkinsPanel : public engine::Component {
    DEFLECT_COMPONENT(SkinsPanel)
public:
    static constexpr int kPictureSize = 256;
    static constexpr int kColumns = 5;
    static constexpr float kStageOriginX = 7000.0f;

    SkinsPanel();
    ~SkinsPanel() override;

    void Open();
    void Close();
    bool IsOpen() const noexcept { return open_; }
    // A tile's press (SkinTile calls it).
    void OnTile(int index);
    // True while the "Buy ...?" question is shown.
    bool Asking() const noexcept { return asking_ >= 0; }

    // The tiles, in grid order (made at the first Open).
    const std::vector<engine::Ref<SkinTile>>& Tiles() const noexcept { return tiles_; }
    // The catalogue skin of tile `index`; nullptr for a default look.
    const SkinInfo* SkinOf(int index) const;

    void Start() override;
    void Update() override;
    void Reflect(engine::FieldVisitor& v) override;

private:
    struct Entry {
        const SkinInfo* skin = nullptr;
        SkinKind kind = SkinKind::Ball;
        engine::Ref<engine::GameObject> ball;   // the preview ball (ball entries)
        engine::Ref<DrawerItem> stage;
        engine::RenderTexture* picture = nullptr;  // owned by pictures_
    };

    void Show(bool open);
    void Build();
    void Refresh();
    void OnOpenButton();
    void OnYes();
    void OnNo();
    void Ask(int index);
    void Say(const std::string& text);
    void ShowBalance(int coins);
    void WearOnBoard();
    void FitCard();

    engine::Ref<engine::CanvasGroup> panel;
    engine::Ref<engine::CanvasGroup> question;
    engine::Ref<engine::Button> openButton;
    engine::Ref<engine::Button> closeButton;
    engine::Ref<engine::Button> yesButton;
    engine::Ref<engine::Button> noButton;
    engine::Subscription openClick_, closeClick_, yesClick_, noClick_;
    engine::Ref<engine::Text> questionLabel;
    engine::Ref<engine::Text> statusLabel;
    engine::Ref<engine::RectTransform> grid;
    engine::Ref<SkinTile> tileTemplate;
    engine::Ref<DrawerItem> stageTemplate;
    // The preview ball: a prefab whose root draws the ball (its MeshRenderer).
    engine::Ref<engine::MeshRenderer> ballTemplate;
    // The card, scaled down to fit screens smaller than it (landscape, small phones).
    engine::Ref<engine::RectTransform> card;
    engine::Ref<engine::AudioSource> audioSource;
    engine::Ref<engine::AudioClip> buySound;
    float tileWidth = 150.0f;
    float tileHeight = 200.0f;
    float tileGap = 16.0f;
    float turnDegreesPerSecond = 60.0f;
    float countSeconds = 0.5f;

    std::vector<Entry> entries_;
    std::vector<engine::Ref<SkinTile>> tiles_;
    std::vector<std::unique_ptr<engine::RenderTexture>> pictures_;
    bool open_ = false;
    bool built_ = false;
    int asking_ = -1;
    float turn_ = 0.0f;
    int countFrom_ = 0;
    int countTo_ = 0;
    float countElapsed_ = -1.0f;
};

}  // namespace UI
