#include "game/ui/skins_panel.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/quaternion.hpp>

#include "engine/audio/audio_source.h"
#include "engine/core/game_object.h"
#include "engine/core/objects.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/data/instantiate.h"
#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/render_texture.h"
#include "engine/render/trail_renderer.h"
#include "engine/tween/ease.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "engine/ui/raw_image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/ball/ball.h"
#include "game/ball/skin_wearer.h"
#include "game/building/drawer_item.h"
#include "game/levels/player_data.h"
#include "game/levels/skin_shop.h"
#include "game/ui/coin_balance_label.h"
#include "game/ui/skin_tile.h"

namespace UI {

namespace {

// A deep amber: its white name and "IN USE" read at 4.9:1 (a bright gold gave 1.5:1).
glm::vec4 kInUseFrame{0.6f, 0.4f, 0.0f, 1.0f};
glm::vec4 kOwnedFrame{0.25f, 0.3f, 0.4f, 1.0f};
glm::vec4 kLockedFrame{0.12f, 0.14f, 0.2f, 1.0f};

}  // namespace

SkinsPanel::SkinsPanel() = default;
SkinsPanel::~SkinsPanel() = default;

void SkinsPanel::Start() {
    if (openButton) openClick_ = openButton->OnClick().Subscribe(engine::Action::Method<&SkinsPanel::OnOpenButton>(this));
    if (closeButton) closeClick_ = closeButton->OnClick().Subscribe(engine::Action::Method<&SkinsPanel::Close>(this));
    if (yesButton) yesClick_ = yesButton->OnClick().Subscribe(engine::Action::Method<&SkinsPanel::OnYes>(this));
    if (noButton) noClick_ = noButton->OnClick().Subscribe(engine::Action::Method<&SkinsPanel::OnNo>(this));
    Show(false);
}

void SkinsPanel::Open() { Show(true); }
void SkinsPanel::Close() { Show(false); }
void SkinsPanel::OnOpenButton() { Show(!open_); }

void SkinsPanel::Show(bool open) {
    open_ = open;
    if (open && !built_) Build();
    engine::CanvasGroup& group = *panel;
    group.SetAlpha(open ? 1.0f : 0.0f);
    group.SetInteractable(open);
    group.SetBlocksRaycasts(open);
    OnNo();
    if (open) {
        FitCard();
        Refresh();
        ShowBalance(PlayerData::Instance().Coins());
        Say("Tap a look to wear it");
    }
    for (const Entry& e : entries_)
        if (e.stage) e.stage->GetGameObject().SetActive(open);
    SetEnabled(open);
}

const SkinInfo* SkinsPanel::SkinOf(int index) const {
    return index >= 0 && index < static_cast<int>(entries_.size()) ? entries_[index].skin : nullptr;
}

void SkinsPanel::Build() {
    built_ = true;
    const SkinCatalogue* catalogue = SkinCatalogue::Instance();
    if (!catalogue || !tileTemplate || !grid) return;
    for (SkinKind kind : {SkinKind::Ball, SkinKind::Trail}) {
        entries_.push_back({nullptr, kind, {}, {}, nullptr});
        for (const SkinInfo* skin : catalogue->OfKind(kind)) entries_.push_back({skin, kind, {}, {}, nullptr});
    }
    int stageIndex = 0;
    int slot = 0;
    for (std::size_t i = 0; i < entries_.size(); ++i, ++slot) {
        Entry& e = entries_[i];
        // The trail styles start a row of their own.
        if (i > 0 && e.kind != entries_[i - 1].kind) slot = (slot + kColumns - 1) / kColumns * kColumns;
        SkinTile& tile = engine::Instantiate(*tileTemplate, &*grid, false);
        tile.GetGameObject().SetActive(true);
        tile.Bind(*this, static_cast<int>(i));
        auto& rect = static_cast<engine::RectTransform&>(tile.GetTransform());
        const int column = slot % kColumns, row = slot / kColumns;
        rect.SetAnchors({0.0f, 1.0f}, {0.0f, 1.0f});
        rect.SetPivot({0.0f, 1.0f});
        rect.SetSizeDelta({tileWidth, tileHeight});
        rect.SetAnchoredPosition({column * (tileWidth + tileGap), -row * (tileHeight + tileGap)});
        tiles_.emplace_back(&tile);
        if (engine::Text* name = tile.NameLabel())
            name->SetText(e.skin ? e.skin->Name : (e.kind == SkinKind::Ball ? "Classic" : "Classic trail"));

        if (e.kind == SkinKind::Trail) {
            if (engine::RawImage* picture = tile.Picture()) picture->GetGameObject().SetActive(false);
            if (engine::Image* swatch = tile.Swatch()) {
                const engine::Material* base = catalogue->TrailMaterial.Get();
                swatch->SetColor(e.skin ? e.skin->Color : base ? base->Color() : glm::vec4(1.0f));
            }
            continue;
        }
        if (engine::Image* swatch = tile.Swatch()) swatch->GetGameObject().SetActive(false);
        if (!stageTemplate || !ballTemplate) continue;
        engine::MeshRenderer& renderer = engine::Instantiate(*ballTemplate);
        engine::GameObject& ball = renderer.GetGameObject();
        if (e.skin) WearBallSkin(renderer, e.skin);
        else if (catalogue->BallMaterial) renderer.SetSharedMaterial(catalogue->BallMaterial.Get());
        DrawerItem& stage = engine::Instantiate(*stageTemplate, &GetTransform(), false);
        stage.GetTransform().SetPosition({kStageOriginX + 50.0f * static_cast<float>(stageIndex++), 0.0f, 0.0f});
        auto& texture = *pictures_.emplace_back(std::make_unique<engine::RenderTexture>(kPictureSize, kPictureSize, 24));
        stage.Draw(ball, texture);
        if (engine::RawImage* picture = tile.Picture()) picture->SetTexture(&texture);
        e.ball = &ball;
        e.stage = &stage;
        e.picture = &texture;
    }
}

void SkinsPanel::Refresh() {
    const int coins = PlayerData::Instance().Coins();
    const std::string ball = SkinShop::InUse(SkinKind::Ball), trail = SkinShop::InUse(SkinKind::Trail);
    for (std::size_t i = 0; i < entries_.size() && i < tiles_.size(); ++i) {
        SkinTile* tile = tiles_[i].Get();
        if (!tile) continue;
        const Entry& e = entries_[i];
        const std::string name = e.skin ? e.skin->Name : std::string();
        const bool inUse = name == (e.kind == SkinKind::Ball ? ball : trail);
        const bool owned = SkinShop::Owns(name);
        if (engine::Text* state = tile->StateLabel()) {
            state->SetText(inUse ? "IN USE" : owned ? "OWNED" : std::to_string(e.skin->Price));
            state->SetColor(inUse || owned || e.skin->Price <= coins ? glm::vec4(1.0f) : glm::vec4(1.0f, 0.55f, 0.5f, 1.0f));
        }
        if (engine::Image* frame = tile->Frame()) frame->SetColor(inUse ? kInUseFrame : owned ? kOwnedFrame : kLockedFrame);
    }
}

void SkinsPanel::OnTile(int index) {
    if (!open_ || index < 0 || index >= static_cast<int>(entries_.size())) return;
    const Entry& e = entries_[index];
    const std::string name = e.skin ? e.skin->Name : std::string();
    if (SkinShop::Owns(name)) {
        OnNo();
        SkinShop::Choose(e.skin, e.kind);
        WearOnBoard();
        Refresh();
        Say((e.skin ? e.skin->Name : std::string("Classic")) + " is on");
        return;
    }
    const int coins = PlayerData::Instance().Coins();
    if (coins < e.skin->Price) {
        OnNo();
        Say(std::to_string(e.skin->Price - coins) + " more coins for " + e.skin->Name);
        return;
    }
    Ask(index);
}

void SkinsPanel::Ask(int index) {
    asking_ = index;
    if (questionLabel) questionLabel->SetText("Buy " + entries_[index].skin->Name + " for " + std::to_string(entries_[index].skin->Price) + "?");
    if (engine::CanvasGroup* q = question.Get()) {
        q->SetAlpha(1.0f);
        q->SetInteractable(true);
        q->SetBlocksRaycasts(true);
    }
}

void SkinsPanel::OnNo() {
    asking_ = -1;
    if (engine::CanvasGroup* q = question.Get()) {
        q->SetAlpha(0.0f);
        q->SetInteractable(false);
        q->SetBlocksRaycasts(false);
    }
}

void SkinsPanel::OnYes() {
    if (asking_ < 0) return;
    const SkinInfo* skin = entries_[asking_].skin;
    OnNo();
    if (!skin) return;
    const int before = PlayerData::Instance().Coins();
    if (SkinShop::Buy(*skin) != BuyResult::Bought) return;
    countFrom_ = before;
    countTo_ = PlayerData::Instance().Coins();
    countElapsed_ = 0.0f;
    if (engine::AudioSource* source = audioSource.Get(); source && buySound) source->PlayOneShot(buySound);
    WearOnBoard();
    Refresh();
    Say(skin->Name + " is yours");
}

void SkinsPanel::WearOnBoard() {
    // The ball on the board takes the look at once; the next level's does anyway.
    if (::Ball* ball = engine::FindObjectOfType<::Ball>())
        WearChosenSkins(ball->GetGameObject(), engine::FindObjectOfType<engine::TrailRenderer>());
}

void SkinsPanel::FitCard() {
    engine::RectTransform* c = card.Get();
    if (!c) return;
    const glm::vec2 room = static_cast<engine::RectTransform&>(GetTransform()).Size() * 0.96f;
    const glm::vec2 size = c->Size();
    float scale = 1.0f;
    if (size.x > 0.0f && size.y > 0.0f) scale = std::min({1.0f, room.x / size.x, room.y / size.y});
    c->SetLocalScale(glm::vec3(scale, scale, 1.0f));
}

void SkinsPanel::Say(const std::string& text) {
    if (engine::Text* label = statusLabel.Get()) label->SetText(text);
}

void SkinsPanel::ShowBalance(int coins) {
    for (CoinBalanceLabel* label : engine::FindObjectsOfType<CoinBalanceLabel>()) label->ShowCoins(coins);
}

void SkinsPanel::Update() {
    if (countElapsed_ >= 0.0f) {
        countElapsed_ += engine::Time::DeltaTime();
        const float u = countSeconds > 0.0f ? std::min(countElapsed_ / countSeconds, 1.0f) : 1.0f;
        const float eased = engine::EvaluateEase(engine::Ease::OutQuad, u);
        ShowBalance(countFrom_ + static_cast<int>(std::round(static_cast<float>(countTo_ - countFrom_) * eased)));
        if (u >= 1.0f) countElapsed_ = -1.0f;
    }
    turn_ = std::fmod(turn_ + turnDegreesPerSecond * engine::Time::DeltaTime(), 360.0f);
    const glm::quat spin = glm::angleAxis(glm::radians(turn_), glm::vec3(0.0f, 1.0f, 0.0f)) *
                           glm::angleAxis(glm::radians(-20.0f), glm::vec3(1.0f, 0.0f, 0.0f));
    for (Entry& e : entries_) {
        engine::GameObject* ball = e.ball.Get();
        DrawerItem* stage = e.stage.Get();
        if (!ball || !stage || !e.picture) continue;
        ball->GetTransform().SetLocalRotation(spin);
        stage->Draw(*ball, *e.picture);
    }
}

void SkinsPanel::Reflect(engine::FieldVisitor& v) {
    v.Field("panel", panel);
    v.Field("question", question);
    v.Field("openButton", openButton);
    v.Field("closeButton", closeButton);
    v.Field("yesButton", yesButton);
    v.Field("noButton", noButton);
    v.Field("questionLabel", questionLabel);
    v.Field("statusLabel", statusLabel);
    v.Field("grid", grid);
    v.Field("tileTemplate", tileTemplate);
    v.Field("stageTemplate", stageTemplate);
    v.Field("ballTemplate", ballTemplate);
    v.Field("card", card);
    v.Field("audioSource", audioSource);
    v.Field("buySound", buySound);
    v.Field("tileWidth", tileWidth);
    v.Field("tileHeight", tileHeight);
    v.Field("tileGap", tileGap);
    v.Field("turnDegreesPerSecond", turnDegreesPerSecond);
    v.Field("countSeconds", countSeconds);
}

}  // namespace UI
