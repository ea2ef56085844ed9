package com.norvo.vlake.bd;

/** An activity without any of the methods the bridge calls: only its instance. */
public final class GameActivity {
    private static final GameActivity INSTANCE = new GameActivity();

    private GameActivity() {}

    public static GameActivity getInstance() {
        return INSTANCE;
    }
}
