/*
 * Stores property-list values by key while keeping the order in which keys were added. The entries
 * live in a vector and a hash index maps each key to its position there, so both must change
 * together. The typed getters all go through objectForKey and let PlistValue do the conversion.
 * Loading from a file or from bytes ends in the same check that the root is a dictionary.
 */
#include "engine/platform/Dictionary.h"

#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/PlistReader.h"

namespace eng {
namespace {

// The reader builds its containers with create(), so the root already has the
// pool's reference and outlives `root`.
Dictionary* rootDictionary(const PlistValue& root) {
    Dictionary* dictionary = root.asDict();
    if (!dictionary && !root.isNone()) Log::error("plist: root is not a dictionary");
    return dictionary;
}

}  // namespace

Dictionary* Dictionary::create() {
    auto* dictionary = new Dictionary();
    dictionary->autorelease();
    return dictionary;
}

Dictionary* Dictionary::createWithContentsOfFile(const std::string& name) {
    std::vector<uint8_t> data = FileUtils::getInstance().getFileData(name);
    // An empty file gives null too, without reaching the parser.
    if (data.empty()) return nullptr;
    return createWithData(data);
}

Dictionary* Dictionary::createWithData(std::span<const uint8_t> bytes) {
    return rootDictionary(PlistReader::read(bytes));
}

const PlistValue* Dictionary::objectForKey(const std::string& key) const {
    auto found = index_.find(key);
    // The pointer leads into entries_, so adding or removing a key may invalidate it.
    return found == index_.end() ? nullptr : &entries_[found->second].second;
}

std::string Dictionary::valueForKey(const std::string& key) const {
    const PlistValue* value = objectForKey(key);
    return value ? value->asString() : std::string();
}

Dictionary* Dictionary::dictForKey(const std::string& key) const {
    const PlistValue* value = objectForKey(key);
    return value ? value->asDict() : nullptr;
}

Array* Dictionary::arrayForKey(const std::string& key) const {
    const PlistValue* value = objectForKey(key);
    return value ? value->asArray() : nullptr;
}

// The fallback covers an absent key and is also handed to the value's own conversion. The float,
// double and bool getters work the same way.
int64_t Dictionary::intForKey(const std::string& key, int64_t fallback) const {
    const PlistValue* value = objectForKey(key);
    return value ? value->asInt(fallback) : fallback;
}

float Dictionary::floatForKey(const std::string& key, float fallback) const {
    const PlistValue* value = objectForKey(key);
    return value ? value->asFloat(fallback) : fallback;
}

double Dictionary::doubleForKey(const std::string& key, double fallback) const {
    const PlistValue* value = objectForKey(key);
    return value ? value->asDouble(fallback) : fallback;
}

bool Dictionary::boolForKey(const std::string& key, bool fallback) const {
    const PlistValue* value = objectForKey(key);
    return value ? value->asBool(fallback) : fallback;
}

std::vector<std::string> Dictionary::allKeys() const {
    std::vector<std::string> keys;
    keys.reserve(entries_.size());
    for (const Entry& entry : entries_) keys.push_back(entry.first);
    return keys;
}

void Dictionary::setObject(const std::string& key, PlistValue value) {
    // The current size is the position a new entry is about to get: with three entries, a new key
    // is indexed at 3. For a known key the index stays as it was and gives the position to
    // overwrite.
    auto [found, added] = index_.try_emplace(key, entries_.size());
    if (added) {
        entries_.emplace_back(key, std::move(value));
    } else {
        entries_[found->second].second = std::move(value);
    }
}

bool Dictionary::removeObjectForKey(const std::string& key) {
    auto found = index_.find(key);
    if (found == index_.end()) return false;
    // Copied out first, because erasing the index entry invalidates the iterator.
    size_t position = found->second;
    index_.erase(found);
    entries_.erase(entries_.begin() + static_cast<std::ptrdiff_t>(position));
    // Entries behind the gap have moved down by one, so their positions must follow. Removing b
    // from a, b, c leaves c at 1 instead of 2. This walks the whole index, so a removal costs time
    // in proportion to the number of keys.
    for (auto& [name, where] : index_) {
        if (where > position) --where;
    }
    return true;
}

}  // namespace eng
