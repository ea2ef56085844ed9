// Arbitrary layout documents into both layout readers, then the widget search
// and template cloning over whatever was built.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "app/AutoScreen.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/base/Log.h"
#include "engine/base/RefPtr.h"
#include "engine/director/Director.h"
#include "ui/layout/CParseJson.h"
#include "ui/layout/CParseJsonEx.h"
#include "ui/layout/ParseLayerBase.h"

namespace {

// The widget search and the screen steps over a layer a reader built.
void exercise(eng::Node* root) {
    if (auto* layer = dynamic_cast<ParseLayerBase*>(root)) {
        layer->getNodeWithName("r_list");
        layer->setAutoPosition();
        layer->setAllButtonPriority(-128);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static bool ready = [] {
        eng::Log::setSink([](eng::LogLevel, const std::string&, const std::string&) {});
        eng::Director::getInstance()->setFrameSize(eng::Size(1920, 1080));
        CAutoScreen::SetSceneResolute(1024, 640);
        return true;
    }();
    (void)ready;
    const std::string text(reinterpret_cast<const char*>(data), size);
    {
        eng::RefPtr<eng::Node> root(GetParseJsonEx()->parseLayerWithJsonText(text, nullptr));
        exercise(root.get());
    }
    {
        // One classic read serves as the cloning template (kept alive while cloning,
        // and cloned before the screen steps move it) and then as the exercised layer.
        CParseJson& classic = *GetParseJson();
        eng::RefPtr<eng::Node> templ(classic.parseLayerWithJsonText(text, nullptr));
        std::vector<ParseLayerMap> clones;
        eng::RefPtr<eng::Node> copy(classic.createNewLayer(templ.get(), clones));
        exercise(templ.get());
    }
    eng::AutoreleasePool::getInstance().clear();
    return 0;
}
