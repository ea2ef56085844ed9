package com.norvo.vlake.bd;

import java.util.Properties;

/**
 * The activity's settings: the asset pack's device.properties, each key overridden by a device.properties in the
 * data folder. Read at every use, so an edited file counts at once.
 */
final class Settings {
    static final String FILE = "device.properties";
    private final Properties values;

    private Settings(Properties values) {
        this.values = values;
    }

    static Settings load() {
        Properties values = Folders.properties(Folders.assets().resolve(FILE));
        values.putAll(Folders.properties(Folders.data().resolve(FILE)));
        return new Settings(values);
    }

    String text(String key, String fallback) {
        return values.getProperty(key, fallback).strip();
    }

    int number(String key, int fallback) {
        try {
            return Integer.parseInt(text(key, Integer.toString(fallback)));
        } catch (NumberFormatException e) {
            return fallback;
        }
    }

    boolean flag(String key, boolean fallback) {
        String value = text(key, Boolean.toString(fallback));
        return value.equalsIgnoreCase("true") || (!value.equalsIgnoreCase("false") && fallback);
    }
}
