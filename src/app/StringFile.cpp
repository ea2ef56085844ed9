/*
 * Loads a property list afresh for each lookup and returns one key's text.
 */
#include "app/StringFile.h"

#include "engine/platform/Dictionary.h"

std::string stringFileText(const std::string& file, const std::string& key) {
    eng::Dictionary* strings = eng::Dictionary::createWithContentsOfFile(file);
    return strings ? strings->valueForKey(key) : std::string();
}
