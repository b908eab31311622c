#pragma once
// ShareButton: the result screen's way to pass on the replay code of the
// play just won (the game root's ReplayCode). Shown only while there is a
// code; a press puts the code on the system clipboard (the platform's) and
// the label says `copiedText` once the platform has made the copy, or
// `failedText` when it has no clipboard or refused. Where the answer comes
// later (the browser asks the page's permissions), the label keeps its text
// until it does.

#include <string>

#include "engine/base/subscription.h"
#include "engine/core/component.h"
#include "engine/core/ref.h"

namespace engine {
class Button;
class CanvasGroup;
class Text;
}  // namespace engine

namespace UI {

class ShareButton : public engine::Component {
    DEFLECT_COMPONENT(ShareButton)
public:
    std::string shareText = "SHARE";
    std::string copiedText = "Copied";
    std::string failedText = "Cannot copy";

    // The button's click: copies the code now on show.
    void OnSharePressed();
    // The code the button offers; empty while hidden.
    const std::string& Code() const noexcept { return code_; }

    void Start() override;
    // Follows the game root's code: shown with it, hidden without.
    void Update() override;
    void Reflect(engine::FieldVisitor& v) override;

private:
    engine::Ref<engine::CanvasGroup> group;
    engine::Ref<engine::Button> button;
    engine::Ref<engine::Text> label;
    // Shows the answer to the press once the platform has it.
    void ShowClipboardAnswer();

    engine::Subscription clicked_;
    std::string code_ = "-";  // never a code: the first Update always applies
    bool answerDue_ = false;  // a press's copy is under way
};

}  // namespace UI
