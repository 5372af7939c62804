#pragma once

#include "data/TokenRead.h"

namespace partsprite {

/// Learns of every read that an ObservedReader makes, after the read. Observing changes nothing in
/// what is read; an observer may throw to end a load early, and the list that was loading then
/// keeps the records it completed before.
class ReadObserver {
public:
    /// What an observer may throw from `tokenRead` to end a load, or the base of what it throws,
    /// so that a loader that takes any observer knows what ends it.
    struct Stopped {};

    virtual ~ReadObserver() = default;

    /// Called once per read, in read order.
    virtual void tokenRead(const TokenRead& read) = 0;
    /// Whether `tokenRead` is to be called for a separator read whole as a ','. An observer to
    /// which that says nothing returns false and is called for every other read only, which
    /// spares it a call for nearly every other read of a load. Asked once, as the reader is made.
    virtual bool hearsCommas() const { return true; }
};

} // namespace partsprite
