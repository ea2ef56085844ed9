package com.norvo.vlake.bd;

import java.io.IOException;
import java.io.Reader;
import java.io.StringReader;
import java.nio.charset.StandardCharsets;
import java.nio.file.Files;
import java.nio.file.Path;
import java.nio.file.Paths;
import java.nio.file.StandardCopyOption;
import java.util.Properties;

/** The folders the activity works in, named by the host in system properties, and small file helpers. */
final class Folders {
    static final String DATA_PROPERTY = "com.norvo.vlake.bd.dataDir";
    static final String ASSETS_PROPERTY = "com.norvo.vlake.bd.assetsDir";

    private Folders() {}

    /** The writable folder of this installation; read at every use, so it is always the host's. */
    static Path data() {
        return Paths.get(System.getProperty(DATA_PROPERTY, System.getProperty("java.io.tmpdir") + "/fishgame"));
    }

    /** The asset pack. */
    static Path assets() {
        return Paths.get(System.getProperty(ASSETS_PROPERTY, "."));
    }

    /** The file's UTF-8 text, or null when it cannot be read. */
    static String read(Path file) {
        try {
            return new String(Files.readAllBytes(file), StandardCharsets.UTF_8);
        } catch (IOException e) {
            return null;
        }
    }

    /** Writes the text beside the file and moves it into place, so no reader meets half of it. */
    static boolean write(Path file, String text) {
        Path temp = null;
        try {
            Files.createDirectories(file.toAbsolutePath().getParent());
            temp = Files.createTempFile(file.toAbsolutePath().getParent(), file.getFileName().toString(), ".tmp");
            Files.write(temp, text.getBytes(StandardCharsets.UTF_8));
            Files.move(temp, file, StandardCopyOption.REPLACE_EXISTING, StandardCopyOption.ATOMIC_MOVE);
            return true;
        } catch (IOException e) {
            System.err.println("GameActivity: cannot write " + file + ": " + e);
            return false;
        } finally {
            deleteQuietly(temp);
        }
    }

    /** The properties of a UTF-8 file; none when it is missing or unreadable. */
    static Properties properties(Path file) {
        Properties values = new Properties();
        String text = read(file);
        if (text == null) return values;
        try (Reader reader = new StringReader(text)) {
            values.load(reader);
        } catch (IOException | IllegalArgumentException e) {
            System.err.println("GameActivity: cannot read " + file + ": " + e);
            values.clear();
        }
        return values;
    }

    private static void deleteQuietly(Path file) {
        if (file == null) return;
        try {
            Files.deleteIfExists(file);
        } catch (IOException e) {
            System.err.println("GameActivity: cannot remove " + file + ": " + e);
        }
    }
}
