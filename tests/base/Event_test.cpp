#include "base/Event.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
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

// A listener that throws out of a raise (as one refusing a document does)
// leaves the event as it was: a listener disconnected afterwards is let go at
// once, with what it holds, and the next raise calls everyone once.
TEST(Event, AListenerThrowingOutOfARaiseLeavesTheEventWhole) {
    Event<> e;
    int calls = 0;
    Connection thrower = e.Connect([&] {
        if (calls++ == 0) throw std::runtime_error("refused");
    });
    EXPECT_THROW(e.Raise(), std::runtime_error);

    auto held = std::make_shared<int>(0);
    Connection later = e.Connect([held] {});
    EXPECT_EQ(held.use_count(), 2);
    later.Disconnect();
    EXPECT_EQ(held.use_count(), 1) << "a disconnected listener is let go when no raise is running";

    Connection counted = e.Connect([&] { ++calls; });
    e.Raise();
    EXPECT_EQ(calls, 3);
}

// Listeners are called as they are stored: a raise copies none of them.
TEST(Event, ARaiseCopiesNoListener) {
    struct Counted {
        int* copies;
        int* calls;
        Counted(int* c, int* k) : copies(c), calls(k) {}
        Counted(const Counted& other) : copies(other.copies), calls(other.calls) { ++*copies; }
        Counted(Counted&&) = default;
        void operator()() const { ++*calls; }
    };
    Event<> e;
    int copies = 0, calls = 0;
    Connection c = e.Connect(Counted(&copies, &calls));
    const int stored = copies;
    for (int i = 0; i < 3; ++i)
        e.Raise();
    EXPECT_EQ(calls, 3);
    EXPECT_EQ(copies, stored);
}
