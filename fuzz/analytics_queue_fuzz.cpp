// The reader of older analytics queue files on any bytes: it never throws,
// and reading the bytes in two pieces gives what reading them whole gives.

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "engine/analytics/legacy_queue_reader.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    engine::LegacyQueueRead whole = engine::ReadLegacyQueue(bytes);

    // The split point comes from the input itself, so the fuzzer explores it too.
    std::size_t split = size == 0 ? 0 : data[0] % (size + 1);
    engine::LegacyQueueReader reader;
    engine::LegacyQueueRead first = reader.Feed(bytes.substr(0, split));
    engine::LegacyQueueRead second = reader.Feed(bytes.substr(split));
    engine::LegacyQueueRead last = reader.Finish();

    std::size_t events = first.events.size() + second.events.size() + last.events.size();
    std::size_t damaged = first.damagedLines + second.damagedLines + last.damagedLines;
    if (events != whole.events.size() || damaged != whole.damagedLines) __builtin_trap();
    std::size_t at = 0;
    for (const auto* piece : {&first, &second, &last})
        for (const engine::AnalyticsEvent& event : piece->events)
            if (!(event == whole.events[at++])) __builtin_trap();
    if (reader.HeldBytes() != 0) __builtin_trap();
    return 0;
}
