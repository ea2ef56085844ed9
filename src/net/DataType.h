#pragma once

#include <cstdint>

// Kinds of queued packets and of stored records.
enum _DataType : int32_t {
    kDataTypeTextObject = 0,   // a text with an attached object
    kDataTypeLogon = 1,        // a packet from the login server; a room task record
    kDataTypeRoom = 2,         // a packet from a room server
    kDataTypeSendWait = 9,     // an outgoing packet (already scrambled) waiting for the connection
    kDataTypeGameServer = 11,  // a room server record
    kDataTypeGameKind = 14,    // a game kind record
};
