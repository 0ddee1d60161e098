#pragma once
// Events with member-function listeners, on Poco Foundation's FIFO events.
//
// The rules the game relies on:
//  1. A registration is an (object, member function) pair; two are equal when both match.
//  2. Adding first removes an equal registration, then appends: a listener is registered at most
//     once, and registering it again moves it to the end.
//  3. Removing takes the first equal registration out and marks it dead; removing an absent one
//     does nothing.
//  4. A raise snapshots the list and calls it in order; a registration dead when its turn comes is
//     skipped, one added during the raise waits for the next.
//  5. Listeners may add, remove (themselves too) and raise inside their call; a nested raise runs
//     to its end first, and a listener removed during its own call finishes that call.
//
// How Poco gives us these: its default strategy keeps a vector of shared delegates in FIFO order,
// and a raise copies that vector under the event's lock and then calls the copy unlocked (rule 4's
// snapshot; nested raises just take snapshots of their own). Removing erases the first equal
// delegate and disables it, which clears its object pointer under the delegate's own recursive
// mutex; the copy in a running snapshot shares that delegate, so it is skipped when its turn
// comes (rule 3, 4). The delegate holds that same mutex while its listener runs, and because it
// is recursive the listener can remove itself and finish its call (rule 5).
// Poco's add, though, appends duplicates; ofEvent::addListener removes an equal registration
// first, under the event's lock, to get rule 2.
//
// API:
//   template <class T> class ofEvent { void enable(); void disable(); bool isEnabled() const;
//                                      size_t size() const; ... };
//   ofAddListener(ofEvent<A>& e, L* object, void (L::*method)(A&));
//   ofRemoveListener(ofEvent<A>& e, L* object, void (L::*method)(A&));
//   ofNotifyEvent(ofEvent<A>& e, A& args, S* sender);   // the sender is not passed on
//   ofNotifyEvent(ofEvent<A>& e, A& args);

#include <cstddef>

#include <Poco/AbstractDelegate.h>
#include <Poco/AbstractEvent.h>
#include <Poco/DefaultStrategy.h>
#include <Poco/Delegate.h>
#include <Poco/Mutex.h>

// Poco's FIFO strategy, able to tell how many registrations it holds.
template <class T>
class ofEventStrategy : public Poco::DefaultStrategy<T, Poco::AbstractDelegate<T>> {
public:
    size_t size() const { return this->_delegates.size(); }
};

template <class T>
class ofEvent
    : public Poco::AbstractEvent<T, ofEventStrategy<T>, Poco::AbstractDelegate<T>, Poco::Mutex> {
public:
    ofEvent() {}

    // Rule 2: an equal registration goes first, so the new one ends up alone and last.
    void addListener(const Poco::AbstractDelegate<T>& delegate) {
        Poco::Mutex::ScopedLock lock(this->_mutex);
        this->_strategy.remove(delegate);
        this->_strategy.add(delegate);
    }

    void removeListener(const Poco::AbstractDelegate<T>& delegate) {
        Poco::Mutex::ScopedLock lock(this->_mutex);
        this->_strategy.remove(delegate);
    }

    size_t size() const {
        Poco::Mutex::ScopedLock lock(this->_mutex);
        return this->_strategy.size();
    }

private:
    // A copied event would share its delegates with the original; nobody needs that.
    ofEvent(const ofEvent&) = delete;
    ofEvent& operator=(const ofEvent&) = delete;
};

template <class A, class L>
void ofAddListener(ofEvent<A>& event, L* listener, void (L::*method)(A&)) {
    event.addListener(Poco::Delegate<L, A, false>(listener, method));
}

template <class A, class L>
void ofRemoveListener(ofEvent<A>& event, L* listener, void (L::*method)(A&)) {
    event.removeListener(Poco::Delegate<L, A, false>(listener, method));
}

template <class A, class S>
void ofNotifyEvent(ofEvent<A>& event, A& args, S* sender) {
    event.notify(sender, args);
}

// A raise "with no sender" written as nullptr or NULL.
template <class A>
void ofNotifyEvent(ofEvent<A>& event, A& args, std::nullptr_t) {
    event.notify(nullptr, args);
}

template <class A>
void ofNotifyEvent(ofEvent<A>& event, A& args) {
    event.notify(nullptr, args);
}
