package com.norvo.vlake.bd;

import java.nio.charset.StandardCharsets;
import java.nio.file.Path;
import java.security.MessageDigest;
import java.security.NoSuchAlgorithmException;

/** The notice the activity shows: the data folder's notice.txt; notice.seen keeps the digest of the one last seen. */
final class Notices {
    static final String FILE = "notice.txt";
    static final String SEEN_FILE = "notice.seen";

    private Notices() {}

    /** The notice's text; empty when there is none. */
    static String current() {
        String text = Folders.read(Folders.data().resolve(FILE));
        return text == null ? "" : text.strip();
    }

    static boolean isNew() {
        String notice = current();
        return !notice.isEmpty() && !digest(notice).equals(seenDigest());
    }

    static void markSeen() {
        String notice = current();
        if (!notice.isEmpty()) Folders.write(seenFile(), digest(notice) + "\n");
    }

    private static Path seenFile() {
        return Folders.data().resolve(SEEN_FILE);
    }

    private static String seenDigest() {
        String text = Folders.read(seenFile());
        return text == null ? "" : text.strip();
    }

    private static String digest(String text) {
        try {
            byte[] hash = MessageDigest.getInstance("SHA-256").digest(text.getBytes(StandardCharsets.UTF_8));
            StringBuilder hex = new StringBuilder();
            for (byte b : hash) hex.append(String.format("%02x", b));
            return hex.toString();
        } catch (NoSuchAlgorithmException e) {
            throw new IllegalStateException("every Java platform has SHA-256", e);
        }
    }
}
