#pragma once
// The two analytics events of the game: a level started ("level_start") and
// a level finished ("level_finish"). Each call builds the event's parameters
// in their fixed order, writes one information line to the log,
//   SendEvent: level_start level_number: 1;level_name: Level01;...;game_mode: classic;
// reports the event to the engine's analytics client
// (engine::AnalyticsClient::Current()) and asks it to send its buffer at
// once. Whether the client stores or delivers the event is not observed:
// the game goes on either way.
//
// Parameters, in this order, each under the key of its name in snake case:
//   level_number (int), level_name (text), level_count (int), level_diff (text),
//   level_loop (int), level_random (bool), level_type (text), game_mode (text);
// the finish adds result (text), time (int), progress (int), continue (int).
//
// Main thread only.

#include <string_view>

namespace engine {
class AnalyticsParameters;
}

class Analytics {
public:
    Analytics() = delete;

    static void SendLevelStart(int levelNumber, std::string_view levelName, int levelCount, std::string_view levelDiff,
                               int levelLoop, bool levelRandom, std::string_view levelType,
                               std::string_view gameMode);

    // `time` is in whole seconds; the caller rounds.
    // A look bought in the skins panel: "skin_unlock" with skin_name (text),
    // price (int) and balance_after (int, the coins left), in that order.
    static void SendSkinUnlock(std::string_view skinName, int price, int balanceAfter);

    static void SendLevelFinish(int levelNumber, std::string_view levelName, int levelCount,
                                std::string_view levelDiff, int levelLoop, bool levelRandom,
                                std::string_view levelType, std::string_view gameMode, std::string_view result,
                                int time, int progress, int continueCount);

private:
    // The "SendEvent: " line: each key, ": ", its value (integers in decimal,
    // booleans as "True" or "False", texts as they are) and ";", in order.
    static void DebugLogEventsData(std::string_view eventName, const engine::AnalyticsParameters& eventData);
    static void Send(std::string_view eventName, const engine::AnalyticsParameters& eventData);
};
