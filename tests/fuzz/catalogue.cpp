// Arbitrary property lists as the resource catalogue: every entry through every lookup.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <span>
#include <string>

#include "engine/base/AutoreleasePool.h"
#include "engine/base/Log.h"
#include "engine/draw/Animate.h"
#include "engine/draw/Animation.h"
#include "engine/platform/Dictionary.h"
#include "engine/platform/FileUtils.h"
#include "media/CResourcesManager.h"

namespace {

// A 4 x 2 picture that entries may name as "s.png".
const uint8_t kSheet[] = {0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a, 0x00, 0x00, 0x00, 0x0d, 0x49,
                          0x48, 0x44, 0x52, 0x00, 0x00, 0x00, 0x04, 0x00, 0x00, 0x00, 0x02, 0x08, 0x06,
                          0x00, 0x00, 0x00, 0x7f, 0xa8, 0x7d, 0x63, 0x00, 0x00, 0x00, 0x20, 0x49, 0x44,
                          0x41, 0x54, 0x78, 0xda, 0x63, 0x60, 0x60, 0x60, 0xf8, 0x6f, 0x03, 0xc4, 0x15,
                          0x40, 0xbc, 0x05, 0x88, 0x19, 0x18, 0x2a, 0x80, 0x02, 0x40, 0x5c, 0x01, 0xc4,
                          0x5b, 0x80, 0x18, 0x00, 0xb7, 0x2e, 0x0c, 0xa9, 0x3e, 0x60, 0x77, 0xf6, 0x00,
                          0x00, 0x00, 0x00, 0x49, 0x45, 0x4e, 0x44, 0xae, 0x42, 0x60, 0x82};

// The catalogue's files live in a folder of their own holding only that picture.
bool prepareFolder() {
    // An empty sink drops log output, which malformed catalogues could otherwise produce on every
    // run.
    eng::Log::setSink([](eng::LogLevel, const std::string&, const std::string&) {});
    // mkdtemp overwrites the six X's in place, so this has to be a writable array and not a
    // pointer to a literal.
    char folder[] = "/tmp/fuzz-catalogue-XXXXXX";
    if (!mkdtemp(folder)) return false;
    // Static because the exit handler below captures nothing and still needs the path. It is
    // constructed before the handler is registered, so at exit the handler runs before the string
    // is destroyed.
    static const std::string root = std::string(folder) + "/";
    std::atexit([] {
        std::error_code ignored;
        std::filesystem::remove_all(root, ignored);
    });
    FILE* file = std::fopen((root + "s.png").c_str(), "wb");
    if (!file) return false;
    std::fwrite(kSheet, 1, sizeof(kSheet), file);
    std::fclose(file);
    // Set only once the picture is written and closed, so a lookup cannot meet a half-written
    // file.
    eng::FileUtils::getInstance().setResourceRoot(root);
    return true;
}

// Keeps the lookups inside that folder: names that climb out of it or are
// absolute could reach device files that never end.
bool staysInFolder(const eng::Dictionary& catalogue) {
    for (const auto& [name, value] : catalogue) {
        const eng::Dictionary* entry = value.asDict();
        if (!entry) continue;
        for (const auto& [key, text] : *entry) {
            const std::string path = text.asString();
            // The test is deliberately coarse: "/dev/zero" is refused for its first character and
            // "../x" for its dots, but so is a harmless "a..b". One such value rejects the whole
            // catalogue.
            if (!path.empty() && (path.front() == '/' || path.find("..") != std::string::npos)) return false;
        }
    }
    return true;
}

// Returns how many things were found for the name, with an animation adding its frame count. Each
// record is checked for null before it goes into the second lookup that builds an object from it.
size_t lookUp(const CResourcesManager& manager, const std::string& name) {
    size_t seen = 0;
    if (manager.getResConfig(name)) ++seen;
    if (CResAnimate* record = manager.getResAnimate(name)) {
        // NaN is the only floating-point value that differs from itself.
        if (record->hotspot.x != record->hotspot.x) __builtin_trap();  // never NaN
        if (eng::Animate* animate = manager.getAnimate(record)) {
            const size_t frames = animate->getAnimation()->getFrames().size();
            // 4 x 2 = 8, so a ninth frame would have to overlap another or cover no whole pixel.
            if (frames > 8) __builtin_trap();  // the picture has 8 pixels
            seen += frames;
        }
    }
    if (CResArmature* record = manager.getResArmature(name)) seen += manager.getArmature(record) ? 1 : 0;
    if (CResArmatureAnimation* record = manager.getResArmatureAnimation(name))
        seen += record->animationName.size();
    if (manager.getTexture(name)) ++seen;
    return seen;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // Runs once per process, on the first input; a failure is remembered and every later input
    // returns at once.
    static const bool ready = prepareFolder();
    if (!ready) return 0;
    eng::Dictionary* catalogue = eng::Dictionary::createWithData(std::span<const uint8_t>(data, size));
    if (catalogue && staysInFolder(*catalogue)) {
        CResourcesManager* manager = CResourcesManager::createWithDictionary(catalogue);
        size_t seen = 0;
        for (const std::string& name : catalogue->allKeys()) seen += lookUp(*manager, name);
        if (seen == static_cast<size_t>(-1)) __builtin_trap();  // keeps the lookups from being optimised away
    }
    // Reached for rejected input too, so autoreleased objects do not pile up from one run to the
    // next.
    eng::AutoreleasePool::getInstance().clear();
    return 0;
}
