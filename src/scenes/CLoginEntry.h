#pragma once

#include <string>

// The logons the Java side's partner login answers with: the login scene starts
// them while it is the screen shown.
class CLoginEntry {
public:
    virtual ~CLoginEntry() = default;
    // The device-identity (visitor) logon.
    virtual void startButtonCallLogin() = 0;
    // The partner logon with the account name the partner's service handed back.
    virtual void logon360(const std::string& accountName) = 0;
};
