/*
 * Pins down how ofEvent dispatches. Each row of a table registers listeners on a fresh Fixture,
 * then raises the event twice and compares the shared log with the expected calls. Listener writes
 * its name to that log and, on its first call only, runs an action that adds, removes or raises in
 * mid-dispatch. The second raise then shows what the change left behind. Further tests cover
 * arguments passed by reference, size with enable and disable, and a nested raise that swaps
 * handlers as a scene change does.
 */
#include <gtest/gtest.h>

#include <cctype>
#include <functional>
#include <string>
#include <vector>

#include "ofEvent.h"
#include "ofEventArgs.h"

namespace {

// A listener that writes its name into a shared log and, on its first call only, runs an
// action: that is where a case adds, removes or raises in the middle of a dispatch.
struct Listener {
    std::string name;
    std::vector<std::string>* log = nullptr;
    std::function<void()> action;
    int calls = 0;

    void onEvent(ofEventArgs&) {
        log->push_back(name);
        // The post-increment makes the action fire on the first call only, so a nested raise of
        // the same event reaches this listener without recursing again, and the second raise runs
        // with no side effects.
        if (calls++ == 0 && action) {
            action();
            // The " done" entry marks where the action returned, so a case can tell calls made
            // inside the action from those made after it.
            log->push_back(name + " done");
        }
    }
    // A second member function on the same object, used to show that a registration is keyed by
    // object and method together.
    void onOther(ofEventArgs&) { log->push_back(name + " other"); }
};

struct Fixture {
    ofEvent<ofEventArgs> event;
    ofEvent<ofEventArgs> second;
    std::vector<std::string> log;
    Listener a, b, c;

    Fixture() {
        // Every listener writes into the fixture's one log, so the order across listeners and
        // nested raises shows in a single vector.
        for (Listener* l : {&a, &b, &c}) l->log = &log;
        a.name = "a";
        b.name = "b";
        c.name = "c";
    }
    void add(Listener& l) { ofAddListener(event, &l, &Listener::onEvent); }
    void remove(Listener& l) { ofRemoveListener(event, &l, &Listener::onEvent); }
    // Clears the log first, so the returned vector holds only this raise's calls, nested ones
    // included.
    std::vector<std::string> raise() {
        log.clear();
        ofEventArgs args;
        ofNotifyEvent(event, args);
        return log;
    }
};

using Strings = std::vector<std::string>;

// arrange registers listeners and sets actions; firstRaise is the log of the raise in which the
// actions fire, secondRaise the log after whatever they changed.
struct DispatchCase {
    const char* name;
    std::function<void(Fixture&)> arrange;
    Strings firstRaise;
    Strings secondRaise;
};

const DispatchCase kCases[] = {
    {"added twice is one registration, at the end",
     [](Fixture& f) {
         f.add(f.a);
         f.add(f.b);
         // Adding a again moves it behind b instead of adding a second call, so both raises log b
         // then a.
         f.add(f.a);
     },
     {"b", "a"}, {"b", "a"}},
    {"removing an absent registration changes nothing",
     [](Fixture& f) {
         f.add(f.a);
         f.add(f.b);
         f.remove(f.c);
         // a is registered with onEvent, so removing it with onOther matches nothing.
         ofRemoveListener(f.event, &f.a, &Listener::onOther);
     },
     {"a", "b"}, {"a", "b"}},
    {"removed during a dispatch before its turn is skipped",
     [](Fixture& f) {
         f.add(f.a);
         f.add(f.b);
         f.add(f.c);
         f.a.action = [&f] { f.remove(f.c); };
     },
     {"a", "a done", "b"}, {"a", "b"}},
    {"removed during a dispatch after its turn was already called",
     [](Fixture& f) {
         f.add(f.a);
         f.add(f.b);
         // a has already run when b removes it, so the first raise still logs a and only the
         // second drops it.
         f.b.action = [&f] { f.remove(f.a); };
     },
     {"a", "b", "b done"}, {"b"}},
    {"added during a dispatch waits for the next raise",
     [](Fixture& f) {
         f.add(f.a);
         f.add(f.b);
         f.a.action = [&f] { f.add(f.c); };
     },
     {"a", "a done", "b"}, {"a", "b", "c"}},
    {"added again during a dispatch is skipped in it and moves to the end",
     [](Fixture& f) {
         f.add(f.a);
         f.add(f.b);
         f.add(f.c);
         // b is re-added while a runs, before b's turn: it is skipped in this raise and comes
         // after c in the next.
         f.a.action = [&f] { f.add(f.b); };
     },
     {"a", "a done", "c"}, {"a", "c", "b"}},
    {"a listener removing itself finishes its call",
     [](Fixture& f) {
         f.add(f.a);
         f.add(f.b);
         f.a.action = [&f] { f.remove(f.a); };
     },
     {"a", "a done", "b"}, {"b"}},
    {"a nested raise of another event runs to its end first",
     [](Fixture& f) {
         f.add(f.a);
         f.add(f.b);
         ofAddListener(f.second, &f.c, &Listener::onEvent);
         f.a.action = [&f] {
             ofEventArgs args;
             ofNotifyEvent(f.second, args);
         };
     },
     {"a", "c", "a done", "b"}, {"a", "b"}},
    {"a nested raise of the same event runs to its end first",
     [](Fixture& f) {
         f.add(f.a);
         f.add(f.b);
         // The inner raise calls a again, but a's counter is already 1, so a only logs its name;
         // the inner a, b finish before "a done".
         f.a.action = [&f] {
             ofEventArgs args;
             ofNotifyEvent(f.event, args);
         };
     },
     {"a", "a", "b", "a done", "b"}, {"a", "b"}},
    {"a disabled event calls nobody",
     [](Fixture& f) {
         f.add(f.a);
         f.event.disable();
     },
     {}, {}},
    {"the same object with another member function is another registration",
     [](Fixture& f) {
         f.add(f.a);
         ofAddListener(f.event, &f.a, &Listener::onOther);
         f.add(f.a);
     },
     {"a other", "a"}, {"a other", "a"}},
};

class DispatchRules : public ::testing::TestWithParam<DispatchCase> {};

TEST_P(DispatchRules, CallsTheSnapshotInOrder) {
    Fixture f;
    GetParam().arrange(f);
    EXPECT_EQ(f.raise(), GetParam().firstRaise) << "first raise";
    EXPECT_EQ(f.raise(), GetParam().secondRaise) << "second raise";
}

// Test names may hold only letters, digits and underscores, so every other character becomes '_':
// "added twice is one registration, at the end" becomes
// "added_twice_is_one_registration__at_the_end".
INSTANTIATE_TEST_SUITE_P(ofEvent, DispatchRules, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<DispatchCase>& row) {
                             std::string id;
                             for (const char* p = row.param.name; *p; ++p) {
                                 // The cast to unsigned char keeps isalnum's argument in its valid
                                 // range for any char value.
                                 id += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
                             }
                             return id;
                         });

struct Counter {
    int seen = 0;
    // Records what it received, then bumps the key, so the next listener sees this one's change.
    void onKey(ofKeyEventArgs& args) {
        seen = args.key;
        args.key += 1;
    }
};

TEST(ofEvent, ArgumentsGoByReferenceFromListenerToListenerAndBack) {
    ofEvent<ofKeyEventArgs> event;
    Counter first, second;
    ofAddListener(event, &first, &Counter::onKey);
    ofAddListener(event, &second, &Counter::onKey);
    ofKeyEventArgs args;
    args.key = 10;
    int sender = 0;
    ofNotifyEvent(event, args, &sender);
    // The first listener sees 10 and leaves 11, the second sees 11 and leaves 12, and the caller's
    // own args ends at 12.
    EXPECT_EQ(first.seen, 10);
    EXPECT_EQ(second.seen, 11);
    EXPECT_EQ(args.key, 12);
}

TEST(ofEvent, SizeCountsRegistrationsAndEnableRestoresDispatch) {
    Fixture f;
    EXPECT_EQ(f.event.size(), 0u);
    f.add(f.a);
    f.add(f.b);
    f.add(f.a);
    // a was added twice but counts once.
    EXPECT_EQ(f.event.size(), 2u);
    f.event.disable();
    EXPECT_FALSE(f.event.isEnabled());
    EXPECT_TRUE(f.raise().empty());
    f.event.enable();
    EXPECT_EQ(f.raise(), (Strings{"b", "a"}));
    f.remove(f.b);
    f.remove(f.a);
    EXPECT_EQ(f.event.size(), 0u);
    EXPECT_TRUE(f.raise().empty());
}

// The scene change rests on this: a click finishes one scene, whose listener (inside a nested
// raise) removes the clicked handler and registers the next scene's handler on the same event.
TEST(ofEvent, OneClickNeverReachesTheHandlerRegisteredDuringIt) {
    Fixture f;
    f.add(f.a);
    f.a.action = [&f] {
        ofAddListener(f.second, &f.b, &Listener::onEvent);
        f.b.action = [&f] {
            f.remove(f.a);
            f.add(f.c);
        };
        ofEventArgs args;
        ofNotifyEvent(f.second, args, nullptr);
    };
    // Inside the raise of event, b removes a and adds c to event. c is not called in that raise,
    // and a is gone from the next one.
    EXPECT_EQ(f.raise(), (Strings{"a", "b", "b done", "a done"}));
    EXPECT_EQ(f.raise(), (Strings{"c"}));
}

}  // namespace
