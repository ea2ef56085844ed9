// Arbitrary bytes into the property-list reader, as both root kinds.
#include <cstddef>
#include <cstdint>
#include <span>

#include "engine/base/AutoreleasePool.h"
#include "engine/base/Log.h"
#include "engine/platform/Array.h"
#include "engine/platform/Dictionary.h"

namespace {

// Walks everything that was read, through the accessors client code uses.
size_t visit(const eng::PlistValue& value, int depth);

// The depth passed in belongs to this dictionary and goes up by one only for its values. The two
// visit functions call each other this way, so dictionaries and arrays inside one another add up
// to a single nesting count.
size_t visitDictionary(const eng::Dictionary& dictionary, int depth) {
    size_t seen = 0;
    for (const std::string& key : dictionary.allKeys()) {
        // The mask keeps the integer's share at 0 or 1 whatever was read: -3 adds 1 and 8 adds 0.
        seen += dictionary.valueForKey(key).size() + static_cast<size_t>(dictionary.intForKey(key) & 1);
        seen += dictionary.boolForKey(key) ? 1 : 0;
        if (const eng::PlistValue* value = dictionary.objectForKey(key)) seen += visit(*value, depth + 1);
    }
    return seen;
}

size_t visit(const eng::PlistValue& value, int depth) {
    if (depth > 100) __builtin_trap();  // the reader limits nesting
    size_t seen = value.asString().size() + (value.asFloat() > 0 ? 1 : 0);
    if (const eng::Dictionary* dictionary = value.asDict()) seen += visitDictionary(*dictionary, depth);
    if (const eng::Array* array = value.asArray()) {
        for (const eng::PlistValue& item : *array) seen += visit(item, depth + 1);
        // The index equal to the count is one past the last item, so it must give null, in an
        // empty array too (index 0).
        if (array->objectAtIndex(array->count())) __builtin_trap();
    }
    return seen;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static bool quiet = [] {
        eng::Log::setSink([](eng::LogLevel, const std::string&, const std::string&) {});
        return true;
    }();
    (void)quiet;
    std::span<const uint8_t> bytes(data, size);
    size_t seen = 0;
    if (eng::Dictionary* dictionary = eng::Dictionary::createWithData(bytes))
        seen += visitDictionary(*dictionary, 1);
    if (eng::Array* array = eng::Array::createWithData(bytes)) seen += visit(eng::PlistValue(array), 0);
    // Emptied only after both walks, which still use the raw pointers the readers returned; this
    // keeps autoreleased objects from piling up from input to input.
    eng::AutoreleasePool::getInstance().clear();
    if (seen == static_cast<size_t>(-1)) __builtin_trap();  // keeps the walk from being optimised away
    return 0;
}
