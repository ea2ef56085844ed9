#pragma once

namespace net {

// What the connection needs to know about the application's background state. The
// session store implements it; both calls must be safe from the receive thread.
class BackgroundSource {
public:
    virtual ~BackgroundSource() = default;
    // True while the application is in the background.
    virtual bool getInBgFlg() const = 0;
    // True when in the background for 600 seconds or more.
    virtual bool ReachBgTimeMax() const = 0;
};

}  // namespace net
