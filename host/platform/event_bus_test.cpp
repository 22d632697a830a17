/*
 * Checks that emits stay queued until the event loop spins, that listeners of one name run in
 * registration order, and that an unlisten made inside a handler already holds for the delivery
 * under way. Nothing is heard before a qWaitFor call runs the loop.
 */
#include <QTest>

#include <gtest/gtest.h>

#include "host/platform/event_bus.h"

namespace drovix {
namespace {

TEST(EventBus, EveryListenerOfTheNameHearsEachEmitLaterInOrder) {
    EventBus bus;
    std::vector<std::string> heard;
    bus.listen("drovix-compact-popover-mode", [&](const nlohmann::json& p) { heard.push_back("a:" + p["source"].get<std::string>()); });
    bus.listen("drovix-compact-popover-mode", [&](const nlohmann::json& p) { heard.push_back("b:" + p["source"].get<std::string>()); });
    bus.listen("drovix-debug-action", [&](const nlohmann::json&) { heard.push_back("other"); });

    bus.emitToAll("drovix-compact-popover-mode", {{"source", "pet"}});
    bus.emitToAll("drovix-compact-popover-mode", {{"source", "settings"}});
    EXPECT_TRUE(heard.empty());  // queued, never re-entrant
    EXPECT_TRUE(QTest::qWaitFor([&] { return heard.size() == 4; }, 2000));
    // Two emits times two listeners give four entries, not interleaved: both listeners finish
    // "pet" before either hears "settings".
    EXPECT_EQ(heard, (std::vector<std::string>{"a:pet", "b:pet", "a:settings", "b:settings"}));
}

TEST(EventBus, UnlistenInsideAHandlerAndNullPayloads) {
    EventBus bus;
    int first = 0, second = 0;
    EventBus::ListenerId secondId = 0;
    bus.listen("drovix-exit-requested", [&](const nlohmann::json& p) {
        EXPECT_TRUE(p.is_null());
        ++first;
        bus.unlisten(secondId);  // the later listener must not run any more
    });
    // The first handler holds secondId by reference, so it reads the id stored here once the
    // queued emit is delivered.
    secondId = bus.listen("drovix-exit-requested", [&](const nlohmann::json&) { ++second; });
    bus.emitToAll("drovix-exit-requested", nullptr);
    EXPECT_TRUE(QTest::qWaitFor([&] { return first == 1; }, 2000));
    // Leaves time for a wrong second call to show up.
    QTest::qWait(20);
    EXPECT_EQ(second, 0);
}

}  // namespace
}  // namespace drovix
