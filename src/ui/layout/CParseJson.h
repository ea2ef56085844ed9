#pragma once

#include <utility>
#include <vector>

#include "ui/layout/CParseLayer.h"
#include "ui/layout/LayoutReader.h"

// The first layout reader: builds CParseLayer screens and records the list of
// widgets of its latest file, so a screen can clone that layout as a template.
class CParseJson : public LayoutReader {
public:
    // The process-wide reader; screens needing a second template make their own.
    static CParseJson* shareParseJson();
    static void destroyInstance();

    CParseJson() : LayoutReader(Flavour::Classic) {}

    // The same as parseLayerWithJsonFile; the caller retains the template it returns.
    eng::Node* parseLayerWithJsonFile2(const std::string& path) { return parseLayerWithJsonFile(path); }

    // A new screen layer holding copies of the latest file's buttons, labels and
    // images; one entry per clone is appended to `out`.
    CParseLayer* createNewLayer(eng::Node* templateLayer, std::vector<ParseLayerMap>& out);

    const std::vector<ParseLayerMap>& getLayerMap() const { return layerMap_; }
    const rapidjson::Document& getDocument() const { return document_; }

protected:
    void onReadStart(bool appending) override;
    void onDocumentParsed(rapidjson::Document& document) override;
    void onWidgetMade(ParseLayerMap entry) override { layerMap_.push_back(std::move(entry)); }
    ParseLayerBase* makeScreenLayer() override { return CParseLayer::parseLayer(); }

private:
    eng::Node* cloneWidget(const ParseLayerMap& entry, CParseLayer* layer);

    rapidjson::Document document_;
    std::vector<ParseLayerMap> layerMap_;
};

CParseJson* GetParseJson();
