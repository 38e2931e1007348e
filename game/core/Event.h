// A multicast event of the event hub: an ordered list of (listener, operation) pairs.
// - A raise calls the subscriptions in the order they were made, on the list as it stood
//   when the raise began (changes made by listeners count from the next raise).
// - Raises nest; raising with no subscriptions does nothing.
// - Unsubscribe removes the most recent identical pair; a pair subscribed twice runs twice.
// - An exception escaping a listener is logged against it and the raise goes on.
// - A subscription names its operation at compile time, Subscribe<&Door::Open>(this): it
//   holds the listener's handle and one plain function that calls that operation.
// - Listeners are engine objects (components, or plain objects deriving from engine::Object)
//   held by handle: the events outlive every world, so a listener that is gone without
//   unsubscribing is skipped rather than called, and dropped when the list next changes.
// The list is copied only when it changes, so raising never allocates.
#pragma once

#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/object/Component.h"
#include "engine/object/Handle.h"
#include "engine/object/Object.h"

namespace engine {
class SceneObject;
}

namespace yandrel {

// Event tracing (--trace-events): one line per raise with the event's name and payload.
class EventTrace {
public:
    using Sink = void (*)(const std::string& line);
    static void SetSink(Sink sink) { sink_ = sink; }
    static bool Enabled() { return sink_ != nullptr; }
    static void Emit(const std::string& line) {
        if (sink_) sink_(line);
    }

private:
    static inline Sink sink_ = nullptr;
};

// How a payload prints in a trace line. A game type that travels in an event declares its own
// TraceValue beside itself, in this namespace, where the raise finds it by argument lookup;
// this hub knows only the kinds every folder shares.
std::string TraceValue(const std::string& text);
std::string TraceValue(bool flag);
std::string TraceValue(const engine::SceneObject& object);

// Reports an exception that escaped a listener.
void ReportListenerError(const char* event, const engine::Component* listener, const char* what);

// What every event offers whatever its payload: its name and its live listeners (the hub's
// own checks walk all events through it).
class EventBase {
public:
    explicit EventBase(const char* name) : name_(name) {}
    EventBase(const EventBase&) = delete;
    EventBase& operator=(const EventBase&) = delete;

    const char* name() const { return name_; }
    // Subscriptions whose listener still exists.
    virtual size_t ListenerCount() const = 0;
    bool HasListeners() const { return ListenerCount() > 0; }

protected:
    ~EventBase() = default;

private:
    const char* name_;
};

template <class... Args>
class Event final : public EventBase {
    // Which class an operation belongs to. Anything but `void (L::*)(Args...)` maps to void, so a
    // wrong operation reaches CheckOperation's message instead of a list of failed overloads.
    template <class Op>
    struct Operation {
        using Listener = void;
    };
    template <class L>
    struct Operation<void (L::*)(Args...)> {
        using Listener = L;
    };
    template <auto Op>
    using ListenerOf = typename Operation<decltype(Op)>::Listener;

public:
    explicit Event(const char* name) : EventBase(name) {}

    // Subscribes `listener` to run Op, a member function `void (L::*)(Args...)` of the listener's
    // class named at compile time: Subscribe<&Door::Open>(this).
    template <auto Op>
    void Subscribe(ListenerOf<Op>* listener) {
        CheckOperation<Op>();
        YANDREL_CHECK_OR_RETURN(listener, std::string("Event.Subscribe(): no listener given for ") + name());
        auto next = std::make_shared<List>();
        next->reserve(subs_->size() + 1);
        CopyLive(*next, subs_->size());
        next->push_back(Make<Op>(listener));
        subs_ = std::move(next);
    }

    template <auto Op>
    void Unsubscribe(ListenerOf<Op>* listener) {
        CheckOperation<Op>();
        if (!listener) return;
        const Subscription key = Make<Op>(listener);
        for (size_t i = subs_->size(); i-- > 0;) {
            if ((*subs_)[i].SameAs(key)) {
                auto next = std::make_shared<List>();
                next->reserve(subs_->size());
                CopyLive(*next, i);
                for (size_t j = i + 1; j < subs_->size(); ++j) {
                    if ((*subs_)[j].listener) next->push_back((*subs_)[j]);
                }
                subs_ = std::move(next);
                return;
            }
        }
    }

    void Raise(Args... args) const {
        if (EventTrace::Enabled()) Trace(args...);
        if (subs_->empty()) return;
        const std::shared_ptr<const List> snapshot = subs_;  // listeners may change the list
        for (const Subscription& s : *snapshot) {
            engine::Object* listener = s.listener.get();
            if (!listener) continue;  // gone without unsubscribing
            try {
                s.invoke(*listener, args...);
            } catch (const std::exception& e) {
                ReportListenerError(name(), AsComponent(listener), e.what());
            } catch (...) {
                ReportListenerError(name(), AsComponent(listener), "unknown error");
            }
        }
    }

    size_t ListenerCount() const override {
        size_t live = 0;
        for (const Subscription& s : *subs_) live += s.listener ? 1 : 0;
        return live;
    }

private:
    template <auto Op>
    static constexpr void CheckOperation() {
        static_assert(!std::is_void_v<ListenerOf<Op>>,
                      "an event's operation is a member function returning void and taking the event's "
                      "payload types exactly");
        static_assert(std::is_void_v<ListenerOf<Op>> || std::is_base_of_v<engine::Object, ListenerOf<Op>>,
                      "an event listener is an engine::Object (a component, or a plain object deriving "
                      "from engine::Object), so that a listener that is gone can be told and skipped");
    }

    // One function per operation: the operation is part of its code, so a subscription stores
    // nothing but the listener and this function, and two subscriptions are the same pair
    // exactly when both match.
    template <auto Op>
    static void Invoke(engine::Object& listener, Args... args) {
        (static_cast<ListenerOf<Op>&>(listener).*Op)(args...);
    }

    struct Subscription {
        engine::Handle<engine::Object> listener;
        void (*invoke)(engine::Object&, Args...) = nullptr;

        bool SameAs(const Subscription& other) const {
            return listener.id() == other.listener.id() && invoke == other.invoke;
        }
    };
    using List = std::vector<Subscription>;

    template <auto Op>
    static Subscription Make(ListenerOf<Op>* listener) {
        Subscription s;
        s.listener = engine::Handle<engine::Object>(static_cast<engine::Object*>(listener));
        s.invoke = &Invoke<Op>;
        return s;
    }

    // Appends the first `count` subscriptions whose listener is still there.
    void CopyLive(List& into, size_t count) const {
        for (size_t i = 0; i < count; ++i) {
            if ((*subs_)[i].listener) into.push_back((*subs_)[i]);
        }
    }

    static const engine::Component* AsComponent(const engine::Object* listener) {
        return dynamic_cast<const engine::Component*>(listener);
    }

    void Trace(const Args&... args) const {
        std::string line = std::string("[event] ") + name();
        ((line += " " + TraceValue(args)), ...);
        if (!HasListeners()) line += " (no listeners)";
        EventTrace::Emit(line);
    }

    std::shared_ptr<const List> subs_ = std::make_shared<const List>();
};

}  // namespace yandrel
