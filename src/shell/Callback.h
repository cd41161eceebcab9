#pragma once
// A comparable callback without arguments: "this operation on this object". Two callbacks are
// equal exactly when they name the same member function and the same object, so a callback can
// serve as its own timer handle and an owner can remove the timers it added.
//
//   auto cb = Callback::Bind<&MapBuffs::Refresh>(this);
//   SchedulerManager::GetInstance().Scheduler(cb, 1.0f, -1);
//   SchedulerManager::GetInstance().RemoveScheduler(cb);
#include <functional>

class Callback {
public:
    Callback() = default;

    template <auto Method, typename T>
    static Callback Bind(T* object) {
        return Callback(object, &Tag<Method>::id, [](void* target) { (static_cast<T*>(target)->*Method)(); });
    }

    void operator()() const { mInvoke(mObject); }
    explicit operator bool() const { return mInvoke != nullptr; }
    bool operator==(const Callback& other) const { return mObject == other.mObject && mTag == other.mTag; }

private:
    // One distinct address per operation; the object address then tells instances apart.
    template <auto Operation>
    struct Tag {
        static inline const char id = 0;
    };

    Callback(void* object, const void* tag, void (*invoke)(void*)) : mObject(object), mTag(tag), mInvoke(invoke) {}

    void* mObject = nullptr;
    const void* mTag = nullptr;
    void (*mInvoke)(void*) = nullptr;
};
