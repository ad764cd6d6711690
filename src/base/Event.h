// An event any number of parties can listen to, each through a connection it owns.
#pragma once

#include <cstddef>
#include <cstdint>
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
        slots_->entries.push_back({id, std::move(handler)});
        return Connection(slots_, id);
    }

    void Raise(Args&... args) {
        // Kept alive by the raise itself: a listener may destroy the sender.
        std::shared_ptr<Slots> state = slots_;
        ++state->raising;
        const std::size_t count = state->entries.size();
        for (std::size_t i = 0; i < count; ++i) {
            if (state->entries[i].handler) {
                Handler call = state->entries[i].handler; // survives the listener disconnecting itself
                call(args...);
            }
        }
        if (--state->raising == 0) state->Compact();
    }

    bool HasListeners() const {
        for (const Entry& e : slots_->entries)
            if (e.handler) return true;
        return false;
    }

private:
    struct Entry {
        std::uint64_t id;
        Handler handler;
    };
    struct Slots final : detail::EventSlots {
        std::vector<Entry> entries;
        std::uint64_t lastId = 0;
        int raising = 0;
        void Disconnect(std::uint64_t id) override {
            for (Entry& e : entries)
                if (e.id == id) e.handler = nullptr;
            if (raising == 0) Compact();
        }
        void Compact() {
            std::erase_if(entries, [](const Entry& e) { return !e.handler; });
        }
    };

    std::shared_ptr<Slots> slots_;
};

} // namespace qm
