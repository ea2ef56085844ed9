#pragma once

#include <map>
#include <string>

namespace eng {

// The key-value settings store. Every change is written to "UserDefault.xml"
// in the writable path at once (atomic replace), so values survive a restart
// without an explicit flush. A missing or corrupt file gives the defaults.
// Values are kept as text: a key read as another type than it was written as
// converts like a property-list value (a stored 1.8 read as integer gives 1).
class UserDefault {
public:
    static constexpr const char* kFileName = "UserDefault.xml";

    // The first call reads the file from FileUtils' writable path.
    static UserDefault& getInstance();
    static void destroyInstance();

    int getIntegerForKey(const std::string& key, int fallback = 0) const;
    float getFloatForKey(const std::string& key, float fallback = 0) const;
    double getDoubleForKey(const std::string& key, double fallback = 0) const;
    bool getBoolForKey(const std::string& key, bool fallback = false) const;
    std::string getStringForKey(const std::string& key, const std::string& fallback = {}) const;

    void setIntegerForKey(const std::string& key, int value);
    void setFloatForKey(const std::string& key, float value);
    void setDoubleForKey(const std::string& key, double value);
    void setBoolForKey(const std::string& key, bool value);
    void setStringForKey(const std::string& key, const std::string& value);

    // Writes now if a change is not on disk yet (a failed write is retried here).
    bool flush();
    const std::string& getFilePath() const { return path_; }

private:
    explicit UserDefault(std::string path);
    void load();
    void store(const std::string& key, std::string text);
    const std::string* find(const std::string& key) const;

    std::string path_;
    std::map<std::string, std::string> values_;
    bool dirty_ = false;
};

}  // namespace eng
