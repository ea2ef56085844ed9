/*
 * Holds the shared reader, created on first use and registered for destruction on reset, so that
 * the next call after a reset builds a fresh one.
 */
#include "ui/layout/CParseJsonEx.h"

#include "engine/base/ResetRegistry.h"

namespace {

CParseJsonEx*& instance() {
    static CParseJsonEx* reader = nullptr;
    return reader;
}

}  // namespace

CParseJsonEx* CParseJsonEx::shareParseJson() {
    if (!instance()) {
        instance() = new CParseJsonEx();
        eng::ResetRegistry::add(&CParseJsonEx::destroyInstance);
    }
    return instance();
}

void CParseJsonEx::destroyInstance() {
    delete instance();
    instance() = nullptr;
}

CParseJsonEx* GetParseJsonEx() {
    return CParseJsonEx::shareParseJson();
}
