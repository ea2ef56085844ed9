// Reading a layout of 500 widgets through the layout reader, next to RapidJSON
// parsing the same text alone (the floor any reader pays).
#include <benchmark/benchmark.h>

#include <rapidjson/document.h>

#include <string>

#include "app/AutoScreen.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/base/Log.h"
#include "engine/base/RefPtr.h"
#include "engine/base/ResetRegistry.h"
#include "engine/director/Director.h"
#include "ui/layout/CParseJson.h"

namespace {

// Times one generated layout text in two ways: RapidJSON parsing it alone, and the layout reader
// building nodes from it. Both benchmarks make the text before their timed loop and report the
// bytes processed, so their throughputs compare directly. The text is put together from string
// fragments, and an extra fragment has to bring its own leading comma, because it is spliced in
// after the last fixed option.
std::string widget(const char* classname, const std::string& name, const std::string& extra) {
    return R"({"classname": ")" + std::string(classname) + R"(", "options": {"name": ")" + name +
           R"(", "x": 120, "y": 80, "width": 100, "height": 40, "tag": 3, "opacity": 200, "colorR": 250)" +
           extra + "}}";
}

// 100 panels of 4 widgets each under the root panel: 500 widgets in all.
std::string layoutOf500() {
    std::string panels;
    for (int p = 0; p < 100; ++p) {
        std::string n = std::to_string(p);
        std::string children =
            widget("Button", "ru_btn_" + n, R"(, "text": "OK", "fontSize": 24)") + "," +
            widget("Label", "l_name_" + n, R"(, "text": "玩家昵称 player", "fontSize": 20)") + "," +
            widget("ImageView", "img_" + n, "") + "," +
            widget("TextButton", "bar_tab_" + n, R"(, "text": "Tab")");
        std::string panel = widget("Panel", "panel_" + n, "");
        // Goes in before the panel's last closing brace, which makes the children a sibling of
        // "options"; appended after that brace, the text would not be valid JSON.
        panel.insert(panel.size() - 1, R"(, "children": [)" + children + "]");
        panels += (p ? "," : "") + panel;
    }
    return R"({"designWidth": 1024, "designHeight": 640, "widgetTree": {"classname": "Panel", "options": )"
           R"({"name": "root"}, "children": [)" +
           panels + "]}}";
}

void setUpEngine() {
    eng::ResetRegistry::resetAll();
    eng::Log::setSink([](eng::LogLevel, const std::string&, const std::string&) {});
    eng::Director::getInstance()->setFrameSize(eng::Size(1920, 1080));
    CAutoScreen::SetSceneResolute(1024, 640);
}

void BM_RapidJsonParseOnly(benchmark::State& state) {
    const std::string text = layoutOf500();
    for (auto _ : state) {
        // Made and destroyed in each pass, so the time includes the document's memory.
        rapidjson::Document document;
        document.Parse<rapidjson::kParseIterativeFlag>(text.data(), text.size());
        benchmark::DoNotOptimize(document.HasParseError());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_RapidJsonParseOnly)->Unit(benchmark::kMicrosecond);

void BM_ReadLayoutOf500Widgets(benchmark::State& state) {
    setUpEngine();
    const std::string text = layoutOf500();
    CParseJson reader;
    for (auto _ : state) {
        eng::RefPtr<eng::Node> root(reader.parseLayerWithJsonText(text, nullptr));
        // 100 panels with 4 children each give 100 x 5 = 500; the root panel is not part of that
        // sum.
        if (reader.getLayerMap().size() != 500) state.SkipWithError("not 500 widgets");
        // Our reference goes first, then the pool's, so that the tree is freed within the timed
        // pass and trees do not pile up over the iterations.
        root.reset();
        eng::AutoreleasePool::getInstance().clear();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
    eng::ResetRegistry::resetAll();
}
BENCHMARK(BM_ReadLayoutOf500Widgets)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
