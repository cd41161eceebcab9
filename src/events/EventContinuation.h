#pragma once
// The continuation of one awaited event item. It names the executor and the wait it was issued
// for, so a continuation that arrives after the executor moved on, ended or was abandoned by a
// cleared queue is recognised and dropped, and a second call does nothing.
#include <cstdint>
#include <memory>

#include "map/EventData.h"

class EventExecutor;

class EventContinuation {
public:
    EventContinuation() = default;
    EventContinuation(std::shared_ptr<EventExecutor> executor, uint64_t serial, std::shared_ptr<void> ticket)
        : mExecutor(std::move(executor)), mSerial(serial), mTicket(std::move(ticket)) {}

    // The walk goes on after the item.
    void operator()() const;
    // The chosen answer's items run next, then the walk goes on after the item.
    void operator()(const EventItemList& chosen) const;
    // Ends the executor and every queued event (travel to another map starts).
    void EndAll() const;
    // Whether calling it would still reach a waiting executor.
    bool IsLive() const;

private:
    std::shared_ptr<EventExecutor> mExecutor;
    uint64_t mSerial = 0;
    // Keeps the executor informed that someone still holds the continuation (watchdog).
    std::shared_ptr<void> mTicket;
};
