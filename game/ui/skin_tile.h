#pragma once
// SkinTile: one entry of the skins panel: a picture (a rendered ball, or a
// colour swatch for a trail style), the skin's name and its state ("owned",
// "in use" or its price), and a button that hands the tile's index to the
// panel. Made by the panel from its tile template.

#include <string>

#include "engine/base/subscription.h"
#include "engine/core/component.h"
#include "engine/core/ref.h"

namespace engine {
class Button;
class Image;
class RawImage;
class Text;
}  // namespace engine

namespace UI {

class SkinsPanel;

class SkinTile : public engine::Component {
    DEFLECT_COMPONENT(SkinTile)
public:
    void Bind(SkinsPanel& panel, int index);
    int Index() const noexcept { return index_; }

    engine::RawImage* Picture() const { return picture.Get(); }
    engine::Image* Swatch() const { return swatch.Get(); }
    engine::Text* NameLabel() const { return nameLabel.Get(); }
    engine::Text* StateLabel() const { return stateLabel.Get(); }
    engine::Image* Frame() const { return frame.Get(); }
    engine::Button* TileButton() const { return button.Get(); }

    void Reflect(engine::FieldVisitor& v) override;

private:
    void OnClick();

    engine::Ref<engine::RawImage> picture;
    engine::Ref<engine::Image> swatch;
    engine::Ref<engine::Text> nameLabel;
    engine::Ref<engine::Text> stateLabel;
    engine::Ref<engine::Image> frame;
    engine::Ref<engine::Button> button;
    engine::Subscription clicked_;
    engine::Ref<SkinsPanel> panel_;
    int index_ = -1;
};

}  // namespace UI
