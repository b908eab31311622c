#include "game/ui/game_ui_types.h"

#include "engine/data/type_registry.h"
#include "game/ui/analytics_switcher.h"
#include "game/ui/board_framing.h"
#include "game/ui/hint_motion.h"
#include "game/ui/orientation_layout.h"
#include "game/ui/screen_curtain.h"
#include "game/ui/slide_in.h"
#include "game/ui/exit_counter.h"
#include "game/ui/camera_motion.h"
#include "game/ui/coin_balance_label.h"
#include "game/ui/coin_count_up.h"
#include "game/ui/confetti_burst.h"
#include "game/ui/skin_tile.h"
#include "game/ui/skins_panel.h"
#include "game/ui/haptics_switcher.h"
#include "game/ui/level_error_screen.h"
#include "game/ui/level_label.h"
#include "game/ui/music_player.h"
#include "game/ui/music_switcher.h"
#include "game/ui/press_sound.h"
#include "game/ui/replay_code_label.h"
#include "game/ui/result_screen.h"
#include "game/ui/result_screen_motion.h"
#include "game/ui/settings_panel.h"
#include "game/ui/share_button.h"
#include "game/ui/sound_switcher.h"
#include "game/ui/ui_root.h"

void RegisterGameUiTypes() {
    engine::TypeRegistry::RegisterComponent<UIRoot>();
    engine::TypeRegistry::RegisterComponent<UI::ResultScreen>();
    engine::TypeRegistry::RegisterComponent<UI::ResultScreenMotion>();
    engine::TypeRegistry::RegisterComponent<UI::ConfettiBurst>();
    engine::TypeRegistry::RegisterComponent<CameraMotion>();
    engine::TypeRegistry::RegisterComponent<MusicPlayer>();
    engine::TypeRegistry::RegisterComponent<MusicSwitcher>();
    engine::TypeRegistry::RegisterComponent<UI::LevelErrorScreen>();
    engine::TypeRegistry::RegisterComponent<SoundSwitcher>();
    engine::TypeRegistry::RegisterComponent<HapticsSwitcher>();
    engine::TypeRegistry::RegisterComponent<AnalyticsSwitcher>();
    engine::TypeRegistry::RegisterComponent<UI::SettingsPanel>();
    engine::TypeRegistry::RegisterComponent<UI::ReplayCodeLabel>();
    engine::TypeRegistry::RegisterComponent<UI::LevelLabel>();
    engine::TypeRegistry::RegisterComponent<UI::PressSound>();
    engine::TypeRegistry::RegisterComponent<UI::CoinBalanceLabel>();
    engine::TypeRegistry::RegisterComponent<UI::CoinCountUp>();
    engine::TypeRegistry::RegisterComponent<UI::SkinTile>();
    engine::TypeRegistry::RegisterComponent<UI::SkinsPanel>();
    engine::TypeRegistry::RegisterComponent<UI::ExitCounter>();
    engine::TypeRegistry::RegisterComponent<UI::ShareButton>();
    engine::TypeRegistry::RegisterComponent<BoardFraming>();
    engine::TypeRegistry::RegisterComponent<HintMotion>();
    engine::TypeRegistry::RegisterComponent<OrientationLayout>();
    engine::TypeRegistry::RegisterComponent<UI::ScreenCurtain>();
    engine::TypeRegistry::RegisterComponent<UI::SlideIn>();
}
