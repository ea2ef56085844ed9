/*
 * Builds autoreleased property-list arrays, empty or parsed from a file or bytes, and gives
 * bounds-checked access to their values. File loading reads the bytes through FileUtils and passes
 * them to the same parsing path as in-memory data.
 */
#include "engine/platform/Array.h"

#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/PlistReader.h"

namespace eng {

Array* Array::create() {
    auto* array = new Array();
    array->autorelease();
    return array;
}

Array* Array::createWithContentsOfFile(const std::string& name) {
    std::vector<uint8_t> data = FileUtils::getInstance().getFileData(name);
    // An empty file ends here as well, just like a missing one.
    if (data.empty()) return nullptr;
    return createWithData(data);
}

Array* Array::createWithData(std::span<const uint8_t> bytes) {
    PlistValue root = PlistReader::read(bytes);
    // Built with create() by the reader: the pool's reference keeps it alive.
    Array* array = root.asArray();
    if (!array && !root.isNone()) Log::error("plist: root is not an array");
    return array;
}

const PlistValue* Array::objectAtIndex(size_t index) const {
    // Points into the vector, so a later addObject may leave it dangling.
    return index < values_.size() ? &values_[index] : nullptr;
}

void Array::addObject(PlistValue value) {
    values_.push_back(std::move(value));
}

}  // namespace eng
