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
// (Implementation: filled in by the events module.)
//
// API (templates, defined here):
//   template <class T> class ofEvent { void enable(); void disable(); bool isEnabled() const;
//                                      size_t size() const; ... };
//   ofAddListener(ofEvent<A>& e, L* object, void (L::*method)(A&));
//   ofRemoveListener(ofEvent<A>& e, L* object, void (L::*method)(A&));
//   ofNotifyEvent(ofEvent<A>& e, A& args, S* sender);   // the sender is not passed on
//   ofNotifyEvent(ofEvent<A>& e, A& args);
