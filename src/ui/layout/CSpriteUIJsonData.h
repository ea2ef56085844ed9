#pragma once

#include <string>

// The layout name a node got from its layout file; the readers and the screens
// find widgets by it and placement reads its prefix.
class CSpriteUIJsonData {
public:
    virtual ~CSpriteUIJsonData() = default;

    void setJsonName(const std::string& name) { jsonName_ = name; }
    const std::string& getJsonName() const { return jsonName_; }

private:
    std::string jsonName_;
};
