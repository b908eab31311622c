#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/ui/button.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "engine/ui/pointer_event_trigger.h"
#include "engine/ui/pointer_handlers.h"
#include "engine/ui/ui_event_system.h"
#include "ui_world.h"

namespace {

using engine::PointerEventData;
using uitest::Placement;
using uitest::UiWorld;

std::vector<std::string> gLog;

// Logs every pointer event it gets as "<object>.<event>".
class Recorder : public engine::Component,
                 public engine::IPointerDownHandler,
                 public engine::IPointerUpHandler,
                 public engine::IPointerClickHandler,
                 public engine::IBeginDragHandler,
                 public engine::IDragHandler,
                 public engine::IEndDragHandler {
    DEFLECT_COMPONENT(Recorder)
public:
    void OnPointerDown(PointerEventData&) override { Note("Down"); }
    void OnPointerUp(PointerEventData&) override { Note("Up"); }
    void OnPointerClick(PointerEventData&) override { Note("Click"); }
    void OnBeginDrag(PointerEventData&) override { Note("BeginDrag"); }
    void OnDrag(PointerEventData& data) override {
        Note("Drag " + std::to_string(int(data.delta.x)) + "," + std::to_string(int(data.delta.y)));
    }
    void OnEndDrag(PointerEventData&) override { Note("EndDrag"); }

private:
    void Note(const std::string& what) { gLog.push_back(ObjectName() + "." + what); }
};

// Back covers the screen; Front (drawn later, so on top) covers 400..600 x 400..600.
struct Board {
    Board() { gLog.clear(); }

    engine::GameObject& Target(const std::string& name, const Placement& placement) {
        auto& rect = ui.Make(name, placement);
        rect.GetGameObject().AddComponent<engine::Image>();
        rect.GetGameObject().AddComponent<Recorder>();
        return rect.GetGameObject();
    }

    void Tap(glm::vec2 at) {
        ui.world.Platform().PointerDown(at);
        ui.world.Step();
        ui.world.Platform().PointerUp(at);
        ui.world.Step();
    }

    UiWorld ui;
    engine::GameObject& back = Target("Back", Placement{{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}});
    engine::GameObject& front = Target("Front", Placement{{0, 0}, {0, 0}, {0, 0}, {400, 400}, {200, 200}});
};

class PointerRouting : public ::testing::Test, public Board {};

TEST(PointerRoutingCases, TheTopmostTargetUnderThePointerGetsTheTap) {
    struct Case {
        const char* name;
        std::function<void(Board&)> setup;
        std::vector<std::string> log;
    };
    const std::vector<std::string> frontTap{"Front.Down", "Front.Up", "Front.Click"};
    const std::vector<std::string> backTap{"Back.Down", "Back.Up", "Back.Click"};
    const Case cases[] = {
        {"front on top", [](Board&) {}, frontTap},
        {"front not a raycast target",
         [](Board& t) { t.front.GetComponent<engine::Image>()->SetRaycastTarget(false); }, backTap},
        {"front inactive", [](Board& t) { t.front.SetActive(false); }, backTap},
        {"front's graphic disabled", [](Board& t) { t.front.GetComponent<engine::Image>()->SetEnabled(false); },
         backTap},
        {"front under a group that lets raycasts through",
         [](Board& t) { t.front.AddComponent<engine::CanvasGroup>().SetBlocksRaycasts(false); }, backTap},
        {"front under a blocking, invisible group",
         [](Board& t) { t.front.AddComponent<engine::CanvasGroup>().SetAlpha(0); }, frontTap},
        {"front moved below back", [](Board& t) { t.front.GetTransform().SetSiblingIndex(0); }, backTap},
    };
    for (const Case& c : cases) {
        Board t;
        c.setup(t);
        t.Tap({500, 500});
        EXPECT_EQ(gLog, c.log) << c.name;
    }
}

TEST_F(PointerRouting, NestedGroupsCombine) {
    auto& outer = back.AddComponent<engine::CanvasGroup>();
    auto& inner = front.AddComponent<engine::CanvasGroup>();
    front.GetTransform().SetParent(&back.GetTransform(), true);
    outer.SetAlpha(0.5f);
    inner.SetAlpha(0.5f);
    EXPECT_FLOAT_EQ(front.GetComponent<engine::Image>()->DrawColor().a, 0.25f);
    outer.SetBlocksRaycasts(false);  // nothing below it can be hit, whatever the inner group says
    Tap({500, 500});
    EXPECT_TRUE(gLog.empty());
    EXPECT_FALSE(engine::UiEventSystem::Instance().IsPointerOverUi());
}

TEST_F(PointerRouting, EventsBubbleToTheFirstHandlerAbove) {
    // A label inside the front target: hit first, but it handles nothing itself.
    auto& label = ui.Make("Label", Placement{}, static_cast<engine::RectTransform*>(&front.GetTransform()));
    label.GetGameObject().AddComponent<engine::Image>();
    Tap({500, 500});
    EXPECT_EQ(gLog, (std::vector<std::string>{"Front.Down", "Front.Up", "Front.Click"}));
}

TEST_F(PointerRouting, AClickNeedsTheReleaseOnThePressedTarget) {
    ui.world.Platform().PointerDown({500, 500});
    ui.world.Step();
    ui.world.Platform().PointerMove({505, 500});  // short of the drag threshold
    ui.world.Step();
    ui.world.Platform().PointerUp({100, 100});  // released over Back: Front still gets the up, nobody a click
    ui.world.Step();
    // The jump to the release point is a drag of its own, ended by the release.
    EXPECT_EQ(gLog, (std::vector<std::string>{"Front.Down", "Front.BeginDrag", "Front.Drag -405,-400", "Front.Up",
                                              "Front.EndDrag"}));
}

TEST_F(PointerRouting, DragsBeginPastTheThresholdAndStayWithTheirTarget) {
    auto& platform = ui.world.Platform();
    platform.PointerDown({450, 450});
    ui.world.Step();
    platform.PointerMove({455, 450});
    ui.world.Step();
    platform.PointerMove({470, 450});  // 20 px from the press: the drag begins
    ui.world.Step();
    platform.PointerMove({900, 900});  // far outside Front: the drag stays with it
    ui.world.Step();
    ui.world.Step();  // no movement: no drag event
    platform.PointerUp({900, 900});
    ui.world.Step();
    EXPECT_EQ(gLog, (std::vector<std::string>{"Front.Down", "Front.BeginDrag", "Front.Drag 15,0",
                                              "Front.Drag 430,450", "Front.Up", "Front.EndDrag"}));
}

TEST_F(PointerRouting, ListenersThroughATriggerAndControlsUnderANonInteractableGroup) {
    auto& button = front.AddComponent<engine::Button>();
    auto& trigger = front.AddComponent<engine::PointerEventTrigger>();
    int clicks = 0;
    std::vector<std::string> heard;
    button.OnClick().AddListener([&] { ++clicks; });
    trigger.PointerDown().AddListener([&](const PointerEventData& d) { heard.push_back("down " + std::to_string(int(d.position.x))); });
    trigger.PointerUp().AddListener([&](const PointerEventData&) { heard.push_back("up"); });
    Tap({500, 500});
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(heard, (std::vector<std::string>{"down 500", "up"}));

    // Not interactable: the group still catches the pointer, but the button ignores it.
    auto& group = front.AddComponent<engine::CanvasGroup>();
    group.SetInteractable(false);
    gLog.clear();
    Tap({500, 500});
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(gLog, (std::vector<std::string>{"Front.Down", "Front.Up", "Front.Click"}));
}

TEST_F(PointerRouting, AHandlerThatThrowsIsLoggedAndTheOthersStillRun) {
    auto& trigger = front.AddComponent<engine::PointerEventTrigger>();
    trigger.PointerDown().AddListener([](const PointerEventData&) { throw engine::Error("boom"); });
    auto& button = front.AddComponent<engine::Button>();
    int clicks = 0;
    button.OnClick().AddListener([&] { ++clicks; });
    Tap({500, 500});
    EXPECT_EQ(clicks, 1);
    EXPECT_TRUE(ui.world.Log().Has("Exception in pointer down listener lambda: boom"));
}

}  // namespace
