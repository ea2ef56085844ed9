#pragma once

#include "room/CTraceLibrary.h"
#include "room/FishTraceInfoEx.h"

// Where finished paths go: the fish manager fills this slot while it lives and
// clears it when it goes. Called on the main thread only, from the trace
// manager's OnFrame, in the order the requests were built.
class CTraceListener {
public:
    virtual ~CTraceListener() = default;

    // The fish's delay has run out: it enters the play field now, at trace.start,
    // and walks trace.points. The points may be moved out.
    virtual void OnFishTraceReady(CBuiltTrace& /*trace*/) {}
    // The library lacks the request's first path: the fish is dropped.
    virtual void OnFishTraceDropped(const FishTraceInfoEx& /*request*/) {}
};
