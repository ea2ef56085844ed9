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
#include "ui/CParseJson.h"
#include "ui/CParseJsonEx.h"
#include "ui/ParseLayerBase.h"

namespace {

void exercise(LayoutReader& reader, const std::string& text) {
    eng::RefPtr<eng::Node> root(reader.parseLayerWithJsonText(text, nullptr));
    if (auto* layer = dynamic_cast<ParseLayerBase*>(root.get())) {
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
    exercise(*GetParseJsonEx(), text);
    CParseJson& classic = *GetParseJson();
    exercise(classic, text);
    {
        // The template is the classic reader's latest file, kept alive while cloning.
        eng::RefPtr<eng::Node> templ(classic.parseLayerWithJsonText(text, nullptr));
        std::vector<ParseLayerMap> clones;
        eng::RefPtr<eng::Node> copy(classic.createNewLayer(templ.get(), clones));
    }
    eng::AutoreleasePool::getInstance().clear();
    return 0;
}
