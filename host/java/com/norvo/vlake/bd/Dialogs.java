package com.norvo.vlake.bd;

/**
 * What a phone's activity shows in a dialog or a toast: on the desktop one line in the log and, when the host has a
 * window, the desktop's own message box over it (the host shows it from a process of its own, so the game goes on).
 */
final class Dialogs {
    // Without the desktop host (a virtual machine of the tests) nothing binds the message box: the log only.
    private static volatile boolean unbound;

    private Dialogs() {}

    /** Logs "GameActivity: WHAT: DETAIL" on one line and asks the host for a message box of the title and text. */
    static void show(String what, String detail, String title, String text) {
        System.err.println("GameActivity: " + what + ": " + oneLine(detail));
        if (unbound) return;
        try {
            showMessageBox(title, text);
        } catch (UnsatisfiedLinkError e) {
            unbound = true;
        }
    }

    /** The text's line breaks written out, so a log line holds it whole. */
    static String oneLine(String text) {
        return text.replace("\r\n", "\n").replace("\r", "\n").replace("\n", "\\n");
    }

    /** The host's message box over its window; nothing without one (headless). Bound by the host. */
    private static native void showMessageBox(String title, String text);
}
