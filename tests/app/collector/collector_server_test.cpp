// The collector's answers over real HTTP, with the SQLite store behind it.

#include <gtest/gtest.h>

#include <condition_variable>
#include <mutex>

#include "app/collector/sqlite_event_store.h"
#include "collector_fixtures.h"
#include "engine/base/errors.h"
#include "tests/engine/storage/storage_fixtures.h"

namespace {

using collector_test::Body;
using collector_test::LevelEvent;
using collector_test::RunningCollector;
using nlohmann::json;
using storage_test::TempFolder;

std::string Count(SqliteEventStore& store, const std::string& table) {
    return store.Query("SELECT count(*) FROM " + table, {}).rows.at(0).at(0);
}

json Start() {
    return LevelEvent("level_start", engine::NewUuidV4(), 1);
}

// A look bought in the skins panel, as the game reports it.
json Unlock() {
    json event = Start();
    event["name"] = "skin_unlock";
    event["params"] = json::array({{{"key", "skin_name"}, {"kind", "text"}, {"value", "Lime Stripes"}},
                                   {{"key", "price"}, {"kind", "int"}, {"value", 40}},
                                   {{"key", "balance_after"}, {"kind", "int"}, {"value", 5}}});
    return event;
}

json With(json event, const std::string& field, json value) {
    event[field] = std::move(value);
    return event;
}

// The event with its parameter `key` given `value` (of `kind`), or without it when `kind` is empty.
json WithParameter(json event, const std::string& key, const std::string& kind, json value = nullptr) {
    json params = json::array();
    bool found = false;
    for (const json& param : event["params"]) {
        if (param["key"] != key) {
            params.push_back(param);
        } else if (!kind.empty()) {
            params.push_back({{"key", key}, {"kind", kind}, {"value", value}});
            found = true;
        }
    }
    if (!found && !kind.empty()) params.push_back({{"key", key}, {"kind", kind}, {"value", value}});
    event["params"] = params;
    return event;
}

TEST(Collector, RefusesEachBadInputWithItsReasonAndStoresNothing) {
    TempFolder folder;
    SqliteEventStore store(folder / "events.db");
    CollectorOptions options;
    options.token = "s3cret";
    RunningCollector collector(store, options);
    auto client = collector.Client();

    std::vector<json> many;
    for (int i = 0; i < 501; ++i) many.push_back(Start());
    json finish = LevelEvent("level_finish", engine::NewUuidV4(), 2);
    struct Case {
        const char* what;
        std::string body;
        int status;
        std::string reason;  // a part of the answer's body
        std::string type = "application/json";
        std::string authorization = "Bearer s3cret";
    };
    const Case cases[] = {
        {"no token", Body({Start()}), 401, "bearer token", "application/json", ""},
        {"a wrong token", Body({Start()}), 401, "bearer token", "application/json", "Bearer s3creT"},
        {"a longer token", Body({Start()}), 401, "bearer token", "application/json", "Bearer s3cret2"},
        {"not JSON by type", Body({Start()}), 415, "application/json", "text/plain"},
        {"not JSON", "{\"dropped\":0,", 400, "not valid JSON"},
        {"bad UTF-8", "{\"dropped\":0,\"events\":[\"\xff\"]}", 400, "not valid JSON"},
        {"a list", "[]", 400, "not a JSON object"},
        {"no dropped count", R"({"events":[]})", 400, "\"dropped\""},
        {"a negative dropped count", R"({"dropped":-1,"events":[]})", 400, "\"dropped\""},
        {"events not a list", R"({"dropped":0,"events":{}})", 400, "\"events\""},
        {"501 events", Body(many), 413, "more than 500"},
        {"a body over 1 MB", Body({With(Start(), "pad", std::string(1024 * 1024, 'x'))}), 413, ""},
        {"an event not an object", Body({Start(), 7}), 422, "event 2: it is not a JSON object"},
        {"no id", Body({[] { json e = Start(); e.erase("id"); return e; }()}), 422, "\"id\" is missing"},
        {"an id not a UUID", Body({With(Start(), "id", "1234")}), 422, "event 1 (id 1234): \"id\" is not a UUID"},
        {"an install not a UUID", Body({With(Start(), "install", "me")}), 422, "\"install\" is not a UUID"},
        {"a session not a UUID", Body({With(Start(), "session", "today")}), 422, "\"session\""},
        {"no seq", Body({[] { json e = Start(); e.erase("seq"); return e; }()}), 422, "\"seq\" is missing"},
        {"a bad time", Body({With(Start(), "time", "yesterday")}), 422, "\"time\" is not a UTC time"},
        {"an unknown event", Body({With(Start(), "name", "level_skip")}), 422, "\"level_skip\" is not a known event"},
        {"a missing parameter", Body({WithParameter(Start(), "level_name", "")}), 422,
         "the parameter \"level_name\" is missing"},
        {"a parameter of the wrong kind", Body({WithParameter(Start(), "level_number", "text", "3")}), 422,
         "\"level_number\" is a text, not a int"},
        {"a value not of its kind", Body({WithParameter(Start(), "level_number", "int", "3")}), 422,
         "not of its kind"},
        {"an int beyond 32 bits", Body({WithParameter(Start(), "level_number", "int", 4294967296)}), 422,
         "does not fit in 32 bits"},
        {"an unknown parameter", Body({WithParameter(Start(), "coins", "int", 3)}), 422,
         "\"coins\" is not a parameter of level_start"},
        {"a finish parameter on a start", Body({WithParameter(Start(), "result", "text", "win")}), 422,
         "\"result\" is not a parameter of level_start"},
        {"a text of 257 characters", Body({WithParameter(Start(), "level_name", "text", std::string(257, 'a'))}), 422,
         "longer than 256 characters"},
        {"a result neither win nor lose", Body({WithParameter(finish, "result", "text", "draw")}), 422,
         "not \"win\" or \"lose\""},
        {"one bad event among good ones", Body({Start(), Start(), With(Start(), "seq", 0)}), 422, "event 3"},
        {"a level parameter on a skin unlock", Body({WithParameter(Unlock(), "level_name", "text", "Level_1")}), 422,
         "\"level_name\" is not a parameter of skin_unlock"},
        {"a skin unlock without its price", Body({WithParameter(Unlock(), "price", "")}), 422,
         "the parameter \"price\" is missing"},
        {"a skin name that is not a text", Body({WithParameter(Unlock(), "skin_name", "int", 3)}), 422,
         "\"skin_name\" is a int, not a text"},
        {"a negative balance after a skin unlock", Body({WithParameter(Unlock(), "balance_after", "int", -1)}), 422,
         "\"balance_after\" is negative"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        httplib::Headers headers;
        if (!c.authorization.empty()) headers.emplace("Authorization", c.authorization);
        auto answer = client.Post("/events", headers, c.body, c.type.c_str());
        ASSERT_TRUE(answer);
        EXPECT_EQ(answer->status, c.status);
        EXPECT_NE(answer->body.find(c.reason), std::string::npos) << answer->body;
    }
    EXPECT_EQ(Count(store, "events"), "0");
    EXPECT_EQ(Count(store, "skin_unlocks"), "0");
    EXPECT_EQ(Count(store, "drops"), "0");

    // 256 characters (not bytes) is still fine, and the same client then gets through.
    std::string longName;
    for (int i = 0; i < 256; ++i) longName += "\xc3\xa9";  // é
    auto answer = client.Post("/events", {{"Authorization", "Bearer s3cret"}},
                              Body({WithParameter(Start(), "level_name", "text", longName), Unlock(), finish}),
                              "application/json");
    ASSERT_TRUE(answer);
    EXPECT_EQ(answer->status, 200);
    EXPECT_EQ(Count(store, "events"), "2");
    // The look bought is kept apart from the level events, with its parameters.
    EXPECT_EQ(store.Query("SELECT skin_name, price, balance_after FROM skin_unlocks", {}).rows,
              (std::vector<std::vector<std::string>>{{"Lime Stripes", "40", "5"}}));
}

TEST(Collector, KeepsEachEventIdOnceAndEachBatchsDroppedCountOnce) {
    TempFolder folder;
    SqliteEventStore store(folder / "events.db");
    RunningCollector collector(store);
    auto client = collector.Client();
    std::string install = engine::NewUuidV4();
    json start = LevelEvent("level_start", install, 1);
    json finish = LevelEvent("level_finish", install, 2);
    std::string batch = Body({start, finish, start}, 3);
    // A retry after a lost answer sends the same batch again.
    for (int i = 0; i < 2; ++i) ASSERT_EQ(client.Post("/events", batch, "application/json")->status, 200);
    EXPECT_EQ(Count(store, "events"), "2");
    auto drops = store.Query("SELECT install, dropped FROM drops", {});
    ASSERT_EQ(drops.rows.size(), 1u);
    EXPECT_EQ(drops.rows[0], (std::vector<std::string>{install, "3"}));

    // What the collector adds: its own receive time, beside the client's ids. An event counts for
    // the day of its own time, unless the device's clock is far off.
    json late = LevelEvent("level_start", install, 3, "Level_1", "", "1999-12-31T23:59:59.999Z");
    ASSERT_EQ(client.Post("/events", Body({late}), "application/json")->status, 200);
    auto rows = store.Query("SELECT install, session, client_time, received, day FROM events ORDER BY seq", {}).rows;
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[1][0], install);
    EXPECT_EQ(rows[1][1], finish["session"].get<std::string>());
    EXPECT_EQ(rows[1][2], finish["time"].get<std::string>());
    EXPECT_EQ(rows[1][3].size(), 24u);
    EXPECT_EQ(rows[1][4], rows[1][2].substr(0, 10));
    EXPECT_EQ(rows[2][2], "1999-12-31T23:59:59.999Z");
    EXPECT_EQ(rows[2][4], rows[2][3].substr(0, 10));
}

// A store that holds each Write until released, or fails it.
class GatedStore : public EventStore {
public:
    void Write(const std::vector<const StoredBatch*>& batches) override {
        std::unique_lock<std::mutex> lock(mutex_);
        ++writes_;
        changed_.notify_all();
        changed_.wait(lock, [this] { return open_; });
        if (fail_) throw engine::Error("the disk is full");
        for (const StoredBatch* batch : batches) stored_ += batch->events.size();
    }
    QueryResult Query(const std::string&, const std::vector<CatalogueLevel>&) override { return {}; }
    const char* Dialect() const override { return "sqlite"; }
    std::string Describe() const override { return "a gate"; }

    void Close() { Set([this] { open_ = false; }); }
    void Open(bool fail = false) { Set([&] { open_ = true, fail_ = fail; }); }
    void WaitForWrites(int count) {
        std::unique_lock<std::mutex> lock(mutex_);
        changed_.wait(lock, [&] { return writes_ >= count; });
    }
    std::size_t Stored() {
        std::lock_guard<std::mutex> lock(mutex_);
        return stored_;
    }

private:
    template <class F>
    void Set(F&& change) {
        std::lock_guard<std::mutex> lock(mutex_);
        change();
        changed_.notify_all();
    }
    std::mutex mutex_;
    std::condition_variable changed_;
    bool open_ = true, fail_ = false;
    int writes_ = 0;
    std::size_t stored_ = 0;
};

TEST(Collector, AnswersOnlyOnceStoredAndAsksToWaitWhenBehindOrFailing) {
    GatedStore store;
    CollectorOptions options;
    options.maxBacklogEvents = 3;
    RunningCollector collector(store, options);
    store.Close();

    // The first batch waits for the store; its answer waits with it.
    std::optional<int> firstStatus;
    std::thread first([&] {
        auto answer = collector.Client().Post("/events", Body({Start(), Start()}), "application/json");
        if (answer) firstStatus = answer->status;
    });
    store.WaitForWrites(1);
    // Two more events would pass the backlog of three: "try again later".
    auto behind = collector.Client().Post("/events", Body({Start(), Start()}), "application/json");
    ASSERT_TRUE(behind);
    EXPECT_EQ(behind->status, 429);
    EXPECT_EQ(behind->get_header_value("Retry-After"), "2");
    EXPECT_FALSE(firstStatus);
    store.Open();
    first.join();
    EXPECT_EQ(firstStatus, 200);
    EXPECT_EQ(store.Stored(), 2u);

    // A failing store is never answered 2xx.
    store.Open(true);
    auto failed = collector.Client().Post("/events", Body({Start()}), "application/json");
    ASSERT_TRUE(failed);
    EXPECT_EQ(failed->status, 503);
    EXPECT_EQ(failed->get_header_value("Retry-After"), "2");
    EXPECT_EQ(store.Stored(), 2u);
}

TEST(Collector, LetsTheAllowedPagesPostAcrossOrigins) {
    GatedStore store;
    CollectorOptions options;
    options.allowedOrigins = {"https://play.example"};
    RunningCollector collector(store, options);
    auto client = collector.Client();

    auto preflight = client.Options("/events", {{"Origin", "https://play.example"},
                                                {"Access-Control-Request-Method", "POST"},
                                                {"Access-Control-Request-Headers", "authorization, content-type"}});
    ASSERT_TRUE(preflight);
    EXPECT_EQ(preflight->status, 204);
    EXPECT_EQ(preflight->get_header_value("Access-Control-Allow-Origin"), "https://play.example");
    EXPECT_EQ(preflight->get_header_value("Access-Control-Allow-Headers"), "Content-Type, Authorization");
    EXPECT_NE(preflight->get_header_value("Access-Control-Allow-Methods").find("POST"), std::string::npos);

    auto post = client.Post("/events", {{"Origin", "https://play.example"}}, Body({Start()}), "application/json");
    ASSERT_TRUE(post);
    EXPECT_EQ(post->status, 200);
    // The page's fetch may read Retry-After only when it is exposed.
    EXPECT_EQ(post->get_header_value("Access-Control-Expose-Headers"), "Retry-After");

    auto stranger = client.Options("/events", {{"Origin", "https://elsewhere.example"}});
    ASSERT_TRUE(stranger);
    EXPECT_FALSE(stranger->has_header("Access-Control-Allow-Origin"));
}

}  // namespace
