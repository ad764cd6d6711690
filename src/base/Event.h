// An event any number of parties can listen to, each through a connection it owns.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace qm {

namespace detail {
// What a connection needs to reach its event, whichever of the two dies first.
struct EventSlots {
    virtual ~EventSlots() = default;
    virtual void Disconnect(std::uint64_t id) = 0;
};
} // namespace detail

// Disconnects its listener when it goes out of scope, so an owner that holds the
// connections of its handlers never has them called after it is gone. Move-only.
class Connection {
public:
    Connection() = default;
    Connection(std::weak_ptr<detail::EventSlots> state, std::uint64_t id)
        : slots_(std::move(state)), id_(id) {}
    Connection(Connection&& other) noexcept
        : slots_(std::move(other.slots_)), id_(std::exchange(other.id_, 0)) {}
    Connection& operator=(Connection&& other) noexcept {
        if (this != &other) {
            Disconnect();
            slots_ = std::move(other.slots_);
            id_ = std::exchange(other.id_, 0);
        }
        return *this;
    }
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;
    ~Connection() { Disconnect(); }

    void Disconnect() {
        if (id_ == 0) return;
        if (auto state = slots_.lock()) state->Disconnect(id_);
        slots_.reset();
        id_ = 0;
    }
    bool Connected() const { return id_ != 0 && !slots_.expired(); }

private:
    std::weak_ptr<detail::EventSlots> slots_;
    std::uint64_t id_ = 0;
};

// Raised synchronously: every listener runs, in the order it connected, before
// Raise returns. Arguments are passed by reference, so a listener works on the
// sender's own variables and later listeners see what earlier ones changed.
// A listener may connect or disconnect listeners (itself included) while the
// event is being raised; one connected then is first called on the next raise.
template <typename... Args> class Event {
public:
    using Handler = std::function<void(Args&...)>;

    Event() : slots_(std::make_shared<Slots>()) {}
    Event(const Event&) = delete;
    Event& operator=(const Event&) = delete;

    [[nodiscard]] Connection Connect(Handler handler) {
        const std::uint64_t id = ++slots_->lastId;
        if (handler) slots_->entries.push_back({id, std::move(handler), true});
        return Connection(slots_, id);
    }

    void Raise(Args&... args) {
        // Kept alive by the raise itself: a listener may destroy the sender.
        std::shared_ptr<Slots> state = slots_;
        // Ends the raise however it ends, a listener's exception included.
        struct Raising {
            Slots& state;
            explicit Raising(Slots& s) : state(s) { ++state.raising; }
            ~Raising() {
                if (--state.raising == 0) state.Compact();
            }
            Raising(const Raising&) = delete;
            Raising& operator=(const Raising&) = delete;
        } raising(*state);
        // Entries stay where they are while a raise runs (a deque's grow moves
        // none), and a listener disconnected meanwhile is only marked: each is
        // called where it is stored.
        const std::size_t count = state->entries.size();
        for (std::size_t i = 0; i < count; ++i) {
            const Entry& entry = state->entries[i];
            if (entry.live) entry.handler(args...);
        }
    }

    bool HasListeners() const {
        for (const Entry& e : slots_->entries)
            if (e.live) return true;
        return false;
    }

private:
    struct Entry {
        std::uint64_t id;
        Handler handler;
        bool live = true;
    };
    struct Slots final : detail::EventSlots {
        std::deque<Entry> entries;
        std::uint64_t lastId = 0;
        int raising = 0;
        int dead = 0; // marked while a raise ran, not yet let go
        // A listener is let go once it is out of the list, so one whose
        // captures disconnect others finds the list whole.
        void Disconnect(std::uint64_t id) override {
            for (auto it = entries.begin(); it != entries.end(); ++it) {
                if (it->id != id || !it->live) continue;
                if (raising > 0) {
                    it->live = false;
                    ++dead;
                    return;
                }
                const Handler gone = std::move(it->handler);
                entries.erase(it);
                return;
            }
        }
        void Compact() {
            if (dead == 0) return;
            std::vector<Handler> gone;
            for (Entry& e : entries)
                if (!e.live) gone.push_back(std::move(e.handler));
            std::erase_if(entries, [](const Entry& e) { return !e.live; });
            dead = 0;
        }
    };

    std::shared_ptr<Slots> slots_;
};

} // namespace qm
