#include "game/levels/analytics.h"

#include <string>

#include "engine/analytics/analytics_client.h"
#include "engine/analytics/analytics_parameters.h"
#include "engine/base/log.h"

using engine::AnalyticsParameters;
using engine::AnalyticsValue;

namespace {

AnalyticsParameters LevelParameters(int levelNumber, std::string_view levelName, int levelCount,
                                    std::string_view levelDiff, int levelLoop, bool levelRandom,
                                    std::string_view levelType, std::string_view gameMode) {
    AnalyticsParameters parameters;
    parameters.Add("level_number", levelNumber)
        .Add("level_name", levelName)
        .Add("level_count", levelCount)
        .Add("level_diff", levelDiff)
        .Add("level_loop", levelLoop)
        .Add("level_random", levelRandom)
        .Add("level_type", levelType)
        .Add("game_mode", gameMode);
    return parameters;
}

std::string Text(const AnalyticsValue& value) {
    if (const auto* number = std::get_if<std::int32_t>(&value)) return std::to_string(*number);
    if (const auto* flag = std::get_if<bool>(&value)) return *flag ? "True" : "False";
    return std::get<std::string>(value);
}

}  // namespace

void Analytics::SendLevelStart(int levelNumber, std::string_view levelName, int levelCount, std::string_view levelDiff,
                               int levelLoop, bool levelRandom, std::string_view levelType,
                               std::string_view gameMode) {
    Send("level_start", LevelParameters(levelNumber, levelName, levelCount, levelDiff, levelLoop, levelRandom,
                                        levelType, gameMode));
}

void Analytics::SendLevelFinish(int levelNumber, std::string_view levelName, int levelCount,
                                std::string_view levelDiff, int levelLoop, bool levelRandom,
                                std::string_view levelType, std::string_view gameMode, std::string_view result,
                                int time, int progress, int continueCount) {
    AnalyticsParameters parameters = LevelParameters(levelNumber, levelName, levelCount, levelDiff, levelLoop,
                                                     levelRandom, levelType, gameMode);
    parameters.Add("result", result).Add("time", time).Add("progress", progress).Add("continue", continueCount);
    Send("level_finish", parameters);
}

void Analytics::SendSkinUnlock(std::string_view skinName, int price, int balanceAfter) {
    AnalyticsParameters parameters;
    parameters.Add("skin_name", skinName).Add("price", price).Add("balance_after", balanceAfter);
    Send("skin_unlock", parameters);
}

void Analytics::Send(std::string_view eventName, const AnalyticsParameters& eventData) {
    engine::AnalyticsClient& client = engine::AnalyticsClient::Current();
    // Logged once the client holds the event (on the disk, in the game), so
    // that an event in the log is never one a crash could lose.
    client.ReportEvent(eventName, eventData);
    DebugLogEventsData(eventName, eventData);
    client.SendEventsBuffer();
}

void Analytics::DebugLogEventsData(std::string_view eventName, const AnalyticsParameters& eventData) {
    std::string text;
    for (const auto& [key, value] : eventData) text.append(key).append(": ").append(Text(value)).append(";");
    engine::Log::Info("SendEvent: " + std::string(eventName) + " " + text);
}
