#include "scenes/CSingClass.h"

#include <memory>

#include "engine/base/ResetRegistry.h"

namespace {

std::unique_ptr<CSingClass>& instance() {
    static std::unique_ptr<CSingClass> single;
    return single;
}

}  // namespace

CSingClass* CSingClass::singleClass() {
    if (!instance()) {
        instance().reset(new CSingClass());
        eng::ResetRegistry::add(&CSingClass::destroyInstance);
    }
    return instance().get();
}

void CSingClass::destroyInstance() {
    instance().reset();
}
