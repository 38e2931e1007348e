/*
 * Checks how an event hands a raise to its listeners: at once, in the order of subscription, and
 * by the list as it stood when the raise began. Tests of the mechanism use the fixture's own event
 * with small listeners that append to gHeard, so one vector shows both who was called and in what
 * order. The others use the static events of EventAggregator, which are shared by the whole
 * process and so have to be left without listeners.
 */
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/base/Log.h"
#include "engine/object/World.h"
#include "game/core/EventAggregator.h"

using namespace yandrel;

namespace {

std::vector<std::string> gHeard;

// Deriving from engine::Object is what lets an event notice that a listener has been destroyed.
struct Listener : engine::Object {
    explicit Listener(std::string n) : name(std::move(n)) {}
    std::string name;
    TextEvent* subscribeDuringRaise = nullptr;
    Listener* late = nullptr;
    void OnText(const std::string& text) {
        gHeard.push_back(name + ":" + text);
        // This runs on every call while both pointers are set, so a test has to clear one before
        // the next raise or "late" is subscribed twice.
        if (subscribeDuringRaise && late) subscribeDuringRaise->Subscribe<&Listener::OnText>(late);
    }
    void OnOther(const std::string& text) { gHeard.push_back(name + "/other:" + text); }
    void Throw(const std::string&) { throw std::runtime_error("listener broke"); }
};

class EventTest : public ::testing::Test {
protected:
    void SetUp() override { gHeard.clear(); }
    TextEvent event{"Test"};
};

}  // namespace

TEST_F(EventTest, RaiseWithoutListenersDoesNothing) {
    EXPECT_FALSE(EventAggregator::OnFilteredObjectHit.HasListeners());
    engine::World world;
    // The event carries an object, so a real one is needed even though nobody hears it.
    EventAggregator::OnFilteredObjectHit.Raise(*world.CreateObject("Tap"));
    EXPECT_TRUE(gHeard.empty());
}

TEST_F(EventTest, ListenersAddedDuringARaiseWaitForTheNextOne) {
    Listener a{"a"}, late{"late"};
    a.subscribeDuringRaise = &event;
    a.late = &late;
    event.Subscribe<&Listener::OnText>(&a);
    event.Raise("1");
    EXPECT_EQ(gHeard, (std::vector<std::string>{"a:1"}));
    a.subscribeDuringRaise = nullptr;
    event.Raise("2");
    EXPECT_EQ(gHeard, (std::vector<std::string>{"a:1", "a:2", "late:2"}));
}

TEST_F(EventTest, RemovalDuringARaiseTakesEffectOnTheNextOne) {
    struct Remover : engine::Object {
        Remover(TextEvent* e, Listener* v) : event(e), victim(v) {}
        TextEvent* event;
        Listener* victim;
        void OnText(const std::string&) { event->Unsubscribe<&Listener::OnText>(victim); }
    };
    Listener b{"b"};
    Remover r{&event, &b};
    // The remover has to come first: were b ahead of it, b would have been called before the
    // removal and the test would show nothing.
    event.Subscribe<&Remover::OnText>(&r);
    event.Subscribe<&Listener::OnText>(&b);
    event.Raise("1");
    // Only the remover is left by now; it writes nothing to gHeard, and its second Unsubscribe
    // finds nothing to remove.
    event.Raise("2");
    EXPECT_EQ(gHeard, (std::vector<std::string>{"b:1"}));
}

TEST_F(EventTest, NestedRaiseCompletesBeforeTheOuterGoesOn) {
    TextEvent inner{"Inner"};
    struct Relay : engine::Object {
        explicit Relay(TextEvent* i) : inner(i) {}
        TextEvent* inner;
        void OnText(const std::string& t) {
            gHeard.push_back("relay:" + t);
            // Raise returns only after the inner listeners have run, so "a:x+" lands between the
            // relay's own entry and b's.
            inner->Raise(t + "+");
        }
    };
    Relay relay{&inner};
    Listener a{"a"}, b{"b"};
    event.Subscribe<&Relay::OnText>(&relay);
    event.Subscribe<&Listener::OnText>(&b);
    inner.Subscribe<&Listener::OnText>(&a);
    event.Raise("x");
    EXPECT_EQ(gHeard, (std::vector<std::string>{"relay:x", "a:x+", "b:x"}));
}

TEST_F(EventTest, DoubleSubscriptionRunsTwiceAndUnsubscribeRemovesTheMostRecent) {
    Listener a{"a"}, b{"b"};
    event.Subscribe<&Listener::OnText>(&a);
    event.Subscribe<&Listener::OnText>(&b);
    event.Subscribe<&Listener::OnText>(&a);
    event.Raise("1");
    EXPECT_EQ(gHeard, (std::vector<std::string>{"a:1", "b:1", "a:1"}));
    gHeard.clear();
    // The list is a, b, a. Taking out the last a leaves a, b; taking out the first would leave b,
    // a and turn the expected order round.
    event.Unsubscribe<&Listener::OnText>(&a);
    event.Unsubscribe<&Listener::OnOther>(&a);  // never subscribed: nothing happens
    event.Raise("2");
    EXPECT_EQ(gHeard, (std::vector<std::string>{"a:2", "b:2"}));
}

TEST_F(EventTest, FailingListenerIsLoggedAndTheOthersStillHear) {
    engine::Log::ClearRecord();
    Listener a{"a"}, b{"b"};
    // The throwing listener is subscribed first, so b is heard only if the exception is caught
    // inside the raise.
    event.Subscribe<&Listener::Throw>(&a);
    event.Subscribe<&Listener::OnText>(&b);
    event.Raise("1");
    EXPECT_EQ(gHeard, (std::vector<std::string>{"b:1"}));
    // "Test" is the name given to the fixture's event, which tells a reader of the log where the
    // failure happened.
    EXPECT_TRUE(engine::Log::Contains(engine::LogLevel::Error, "handling Test: listener broke"));
}

TEST_F(EventTest, AListenerGoneWithoutUnsubscribingIsSkippedAndDropped) {
    struct Forgetful : engine::Object {
        void OnText(const std::string& text) { gHeard.push_back("gone:" + text); }
    };
    Listener before{"before"}, after{"after"};
    auto gone = std::make_unique<Forgetful>();
    event.Subscribe<&Listener::OnText>(&before);
    event.Subscribe<&Forgetful::OnText>(gone.get());
    event.Subscribe<&Listener::OnText>(&after);
    gone.reset();
    // Three were subscribed; the destroyed one is already left out of the count before any raise.
    EXPECT_EQ(event.ListenerCount(), 2u);
    event.Raise("1");
    EXPECT_EQ(gHeard, (std::vector<std::string>{"before:1", "after:1"}));
    event.Unsubscribe<&Listener::OnText>(&before);
    event.Unsubscribe<&Listener::OnText>(&after);
    EXPECT_FALSE(event.HasListeners());
}

TEST_F(EventTest, AListenerWithAVirtualBaseBeforeItsObjectIsCalledOnItself) {
    // The engine::Object part sits after a virtual base, so reaching the listener from its
    // handle moves the pointer: the call must land on the whole listener, name and all.
    struct Mixin {
        virtual ~Mixin() = default;
        int padding = 7;
    };
    struct Mixed : virtual Mixin, engine::Object {
        // OnText reads this member, which lies outside the engine::Object part, so the right text
        // shows that "this" points at the whole listener.
        std::string name = "mixed";
        void OnText(const std::string& text) { gHeard.push_back(name + ":" + text); }
    };
    Mixed mixed;
    event.Subscribe<&Mixed::OnText>(&mixed);
    event.Raise("1");
    event.Unsubscribe<&Mixed::OnText>(&mixed);
    event.Raise("2");
    EXPECT_EQ(gHeard, (std::vector<std::string>{"mixed:1"}));
    EXPECT_FALSE(event.HasListeners());
}

namespace {

// A component that follows the hub's convention: subscribed exactly while enabled.
class DecisionEar : public engine::Component {
public:
    int heard = 0;
    void OnDecisionAccept(const std::string&) { ++heard; }

protected:
    void OnEnable() override {
        EventAggregator::OnDecisionAccept.Subscribe<&DecisionEar::OnDecisionAccept>(this);
    }
    void OnDisable() override {
        EventAggregator::OnDecisionAccept.Unsubscribe<&DecisionEar::OnDecisionAccept>(this);
    }
};

}  // namespace

TEST_F(EventTest, ComponentDisabledAndEnabledAgainHearsOncePerRaise) {
    engine::World world;
    auto* ear = world.CreateObject("Ear")->AddComponent<DecisionEar>();
    ear->SetEnabled(false);
    // If disabling did not unsubscribe, this would make a second subscription, and the raise below
    // would count 2.
    ear->SetEnabled(true);
    EventAggregator::OnDecisionAccept.Raise("dec_000");
    EXPECT_EQ(ear->heard, 1);
    ear->object().SetActive(false);
    EventAggregator::OnDecisionAccept.Raise("dec_001");
    EXPECT_EQ(ear->heard, 1);
    world.Destroy(&ear->object());
    // The count is read after the end-of-frame step, in which the destruction requested above is
    // carried out.
    world.FlushEndOfFrame();
    EXPECT_EQ(EventAggregator::OnDecisionAccept.ListenerCount(), 0u);
}

TEST_F(EventTest, TraceShowsEveryRaiseWithItsPayload) {
    // The lambda below captures nothing and can reach the vector only because it is static; being
    // static it also keeps its contents between runs, hence the clear.
    static std::vector<std::string> lines;
    lines.clear();
    EventTrace::SetSink([](const std::string& line) { lines.push_back(line); });
    EventAggregator::TrackEvents.OnDecisionRejected.Raise("dec_004", "NO");
    EventAggregator::TutorialEvents.OnPlayerRunningSet.Raise(false);
    // The sink is shared by all events, so it is taken away before later tests raise any.
    EventTrace::SetSink(nullptr);
    EXPECT_EQ(lines, (std::vector<std::string>{
                         "[event] TrackEvents.OnDecisionRejected \"dec_004\" \"NO\" (no listeners)",
                         "[event] TutorialEvents.OnPlayerRunningSet false (no listeners)"}));
}
