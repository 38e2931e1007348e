// A multicast event of the event hub: an ordered list of (listener, operation) pairs.
// - A raise calls the subscriptions in the order they were made, on the list as it stood
//   when the raise began (changes made by listeners count from the next raise).
// - Raises nest; raising with no subscriptions does nothing.
// - Unsubscribe removes the most recent identical pair; a pair subscribed twice runs twice.
// - An exception escaping a listener is logged against it and the raise goes on.
// The list is copied only when it changes, so raising never allocates.
#pragma once

#include <cstring>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/object/Component.h"

namespace engine {
class SceneObject;
}

namespace yandrel {

class DecisionNodeModel;
enum class TutorialAction;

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

std::string TraceValue(const std::string& text);
std::string TraceValue(bool flag);
std::string TraceValue(const DecisionNodeModel& node);
std::string TraceValue(const engine::SceneObject& object);
std::string TraceValue(TutorialAction action);

// Reports an exception that escaped a listener.
void ReportListenerError(const char* event, const engine::Component* listener, const char* what);

template <class... Args>
class Event {
public:
    explicit Event(const char* name) : name_(name) {}
    Event(const Event&) = delete;
    Event& operator=(const Event&) = delete;

    template <class L>
    void Subscribe(L* listener, void (L::*op)(Args...)) {
        auto next = std::make_shared<List>(*subs_);
        next->push_back(Make(listener, op));
        subs_ = std::move(next);
    }

    template <class L>
    void Unsubscribe(L* listener, void (L::*op)(Args...)) {
        const Subscription key = Make(listener, op);
        for (size_t i = subs_->size(); i-- > 0;) {
            if ((*subs_)[i].SameAs(key)) {
                auto next = std::make_shared<List>(*subs_);
                next->erase(next->begin() + static_cast<std::ptrdiff_t>(i));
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
            try {
                s.invoke(s.listener, s.op, args...);
            } catch (const std::exception& e) {
                ReportListenerError(name_, s.component, e.what());
            } catch (...) {
                ReportListenerError(name_, s.component, "unknown error");
            }
        }
    }

    size_t ListenerCount() const { return subs_->size(); }
    bool HasListeners() const { return !subs_->empty(); }
    const char* name() const { return name_; }

private:
    // Large enough for a member function pointer of any single-inheritance class.
    using OpStorage = std::aligned_storage_t<2 * sizeof(void*), alignof(void*)>;

    struct Subscription {
        void* listener = nullptr;
        OpStorage op{};
        void (*invoke)(void*, const OpStorage&, Args...) = nullptr;
        const engine::Component* component = nullptr;

        bool SameAs(const Subscription& other) const {
            return listener == other.listener && invoke == other.invoke &&
                   std::memcmp(&op, &other.op, sizeof(OpStorage)) == 0;
        }
    };
    using List = std::vector<Subscription>;

    template <class L>
    static Subscription Make(L* listener, void (L::*op)(Args...)) {
        using Op = void (L::*)(Args...);
        static_assert(sizeof(Op) <= sizeof(OpStorage), "operation does not fit the subscription");
        Subscription s;
        s.listener = listener;
        std::memset(&s.op, 0, sizeof(OpStorage));
        std::memcpy(&s.op, &op, sizeof(Op));
        s.invoke = [](void* l, const OpStorage& stored, Args... args) {
            Op fn;
            std::memcpy(&fn, &stored, sizeof(Op));
            (static_cast<L*>(l)->*fn)(args...);
        };
        if constexpr (std::is_base_of_v<engine::Component, L>) s.component = listener;
        return s;
    }

    void Trace(const Args&... args) const {
        std::string line = std::string("[event] ") + name_;
        ((line += " " + TraceValue(args)), ...);
        if (subs_->empty()) line += " (no listeners)";
        EventTrace::Emit(line);
    }

    const char* name_;
    std::shared_ptr<const List> subs_ = std::make_shared<const List>();
};

}  // namespace yandrel
