package com.norvo.vlake.bd;

import java.nio.file.Path;
import java.security.SecureRandom;
import java.util.HashMap;
import java.util.Map;
import java.util.Properties;
import java.util.UUID;

/**
 * The installation's identity: a UUID and a machine identifier (16 hexadecimal digits, as a phone's
 * ANDROID_ID), made once per data folder and kept in it. A missing or corrupt file makes new ones.
 */
final class Identity {
    static final String FILE = "device-identity.properties";
    private static final SecureRandom RANDOM = new SecureRandom();
    // Made for a folder that could not be written: kept for the run, so the answers stay the same.
    private static final Map<Path, Identity> UNSAVED = new HashMap<>();

    final String uuid;
    final String machineId;

    private Identity(String uuid, String machineId) {
        this.uuid = uuid;
        this.machineId = machineId;
    }

    static synchronized Identity of(Path folder) {
        Identity kept = read(folder.resolve(FILE));
        if (kept != null) return kept;
        Identity unsaved = UNSAVED.get(folder);
        if (unsaved != null) return unsaved;
        Identity made = new Identity(UUID.randomUUID().toString(), newMachineId());
        if (!Folders.write(folder.resolve(FILE), made.text())) UNSAVED.put(folder, made);
        return made;
    }

    private static Identity read(Path file) {
        Properties values = Folders.properties(file);
        String uuid = values.getProperty("uuid");
        String machineId = values.getProperty("machineId");
        return isUuid(uuid) && isMachineId(machineId) ? new Identity(uuid, machineId) : null;
    }

    private static boolean isUuid(String text) {
        if (text == null) return false;
        try {
            return UUID.fromString(text).toString().equals(text);
        } catch (IllegalArgumentException e) {
            return false;
        }
    }

    private static boolean isMachineId(String text) {
        return text != null && text.matches("[0-9a-f]{16}");
    }

    private static String newMachineId() {
        return String.format("%016x", RANDOM.nextLong());
    }

    private String text() {
        return "# Made once for this installation; remove the file for a new identity.\n"
            + "uuid=" + uuid + "\nmachineId=" + machineId + "\n";
    }
}
