package com.norvo.vlake.bd;

/** The native functions the game library gives the Java side; its JNI_OnLoad registers them. */
public final class javaCallC {
    private javaCallC() {}

    /** The lobby leaves its mode and the connection to the server closes. */
    public static native void exitLobby();

    /** The application quits. */
    public static native void exitGame();

    /** The partner login's answer: the partner account name, or "0" for the visitor logon. */
    public static native void loginToModeScene360(String account);
}
