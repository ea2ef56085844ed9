#pragma once

#include <cstdint>
#include <mutex>

#include "net/BackgroundSource.h"

// Whether the application is in the background, and since when. The session store
// owns it and shares it with the live connection, whose receive thread reads it:
// shared ownership means a store reset can never free it under that thread.
class BackgroundState : public net::BackgroundSource {
public:
    void set(bool inBackground);  // also stamps the time
    bool getInBgFlg() const override;
    // In the background for 600 seconds or more (clock differences folded by day).
    bool ReachBgTimeMax() const override;
    int32_t stamp() const;

private:
    mutable std::mutex mutex_;
    bool inBackground_ = false;
    int32_t stamp_ = 0;
};
