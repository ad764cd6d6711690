/*
 * Checks the event type that carries notifications between objects, and the connection objects
 * that keep listeners attached. Listeners record their calls in local lists or counters, which are
 * compared after each raise. The later cases change the set of listeners, or destroy the event,
 * before or during a raise.
 */
#include "base/Event.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using qm::Connection;
using qm::Event;

// Arguments travel by reference: the first listener sees 1 and "x", and its changes reach the
// second as 7 and "x!" and then the caller's own variables.
TEST(Event, EveryListenerRunsInConnectOrderOnTheSendersVariables) {
    Event<int, std::string> e;
    std::vector<std::string> seen;
    Connection a = e.Connect([&](int& n, std::string& s) {
        seen.push_back("a" + std::to_string(n) + s);
        n = 7;
        s += "!";
    });
    Connection b = e.Connect([&](int& n, std::string& s) { seen.push_back("b" + std::to_string(n) + s); });
    int n = 1;
    std::string s = "x";
    e.Raise(n, s);
    EXPECT_EQ(seen, (std::vector<std::string>{"a1x", "b7x!"}));
    EXPECT_EQ(n, 7);
    EXPECT_EQ(s, "x!");
}

TEST(Event, AConnectionGoingOutOfScopeOrMovedAwayDisconnects) {
    Event<> e;
    int calls = 0;
    {
        Connection c = e.Connect([&] { ++calls; });
        e.Raise();
    }
    e.Raise();
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(e.HasListeners());

    Connection kept;
    {
        Connection c = e.Connect([&] { ++calls; });
        // The listener now belongs to `kept`, so the end of c's scope must not detach it and calls
        // goes from 1 to 2.
        kept = std::move(c);
    }
    e.Raise();
    EXPECT_EQ(calls, 2);
    kept = Connection();
    e.Raise();
    EXPECT_EQ(calls, 2);
}

TEST(Event, ListenersMayDisconnectAndConnectWhileItIsRaised) {
    Event<> e;
    std::vector<std::string> seen;
    // Declared ahead of `first`, whose listener captures both by reference and uses them once
    // Raise runs.
    Connection second;
    Connection late;
    Connection first = e.Connect([&] {
        seen.push_back("first");
        second.Disconnect();                               // not called in this raise
        late = e.Connect([&] { seen.push_back("late"); }); // first called next time
        first.Disconnect();                                // itself: its own call completes
    });
    second = e.Connect([&] { seen.push_back("second"); });
    e.Raise();
    EXPECT_EQ(seen, (std::vector<std::string>{"first"}));
    e.Raise();
    EXPECT_EQ(seen, (std::vector<std::string>{"first", "late"}));
}

TEST(Event, AConnectionOutlivingItsEventIsHarmless) {
    Connection c;
    {
        auto e = std::make_unique<Event<>>();
        c = e->Connect([] {});
        EXPECT_TRUE(c.Connected());
    }
    EXPECT_FALSE(c.Connected());
    c.Disconnect();
}

TEST(Event, AListenerMayDestroyTheSender) {
    auto e = std::make_unique<Event<>>();
    int after = 0;
    // The event is destroyed while its own Raise is still running, and both connections outlive
    // it.
    Connection kill = e->Connect([&] { e.reset(); });
    Connection next = e->Connect([&] { ++after; });
    e->Raise();
    EXPECT_EQ(e, nullptr);
    EXPECT_EQ(after, 1); // the raise in progress finishes its round
}
