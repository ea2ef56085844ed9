#pragma once

// The application's Java-call flag (GameApplication::m_bJavaCall): true while a
// pause of the application may have been caused by the Java side opening
// something the game asked for, so the frame loop keeps running through it.
// Set by the device bridge, cleared by the application at launch and on every
// return to the foreground. Main thread.
bool isJavaCall();
void setJavaCall(bool javaCall);
