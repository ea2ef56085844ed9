#pragma once

#include "engine/scene/Node.h"

class CXData;

// How a connection reports to its owner. Called on the main thread only.
class TCPSocketDelegate : public eng::Node {
public:
    // One received packet; read it during the call, do not keep it.
    virtual void SocketDelegateWithRecvData(CXData* packet) = 0;
    // The result of a connect attempt.
    virtual void SocketDelegateWithConnectNotfiy(bool connected) = 0;
    // The connection has ended; reported once, never after a failed connect.
    virtual void SocketDelegateWithCloseNotify() {}
};
