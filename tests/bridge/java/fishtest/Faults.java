package fishtest;

/** Methods the bridge tests call through JNI: one that throws, and strings there and back. */
public final class Faults {
    private Faults() {}

    public static String fail(String message) {
        throw new IllegalStateException(message);
    }

    public static String echo(String text) {
        return text;
    }

    /** The string's length in UTF-16 units. */
    public static int units(String text) {
        return text.length();
    }
}
