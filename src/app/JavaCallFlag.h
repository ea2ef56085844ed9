#pragma once

// Whether the coming pause is one the Java side caused (a dialog or activity that the
// game itself opened) rather than a real pause by the user. The device bridge sets it
// before the calls that open something on the Java side; the application clears it
// at the end of launch and on every return to the foreground. Main thread only.
bool isJavaCall();
void setJavaCall(bool value);
