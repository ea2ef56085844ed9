package com.norvo.vlake.bd;

import java.net.NetworkInterface;
import java.net.SocketException;
import java.nio.file.Paths;
import java.util.Collections;
import java.util.Enumeration;
import java.util.List;
import java.util.Timer;
import java.util.TimerTask;
import java.util.concurrent.ExecutorService;
import java.util.concurrent.Executors;
import java.util.concurrent.atomic.AtomicLong;

/**
 * The desktop's game activity: the methods the native bridge calls, answered from this machine and the data folder.
 * What a phone shows in a dialog or a toast (the notice, the copied confirmation) goes to the log and, in a window, to
 * the desktop's message box; the share sheet's text goes to the clipboard; what a phone's partner SDK answers comes
 * back on the activity's own thread, as a phone's UI thread would call back, never on the caller's.
 */
public final class GameActivity {
    private static final GameActivity INSTANCE = new GameActivity();
    private static final String MODEL_FILE = "/sys/devices/virtual/dmi/id/product_name";
    private static final List<String> MODEL_PLACEHOLDERS =
        List.of("", "To be filled by O.E.M.", "System Product Name", "Default string", "None");
    private static final String CLIPBOARD_FILE = "clipboard.txt";
    private static final String NOTICE_TITLE = "公告";
    private static final String NO_NOTICE = "暂无公告";
    private static final String COPIED_TITLE = "复制成功";
    private static final String COPIED_TEXT = "已复制到剪贴板：";

    // The phone's UI thread: partner-login answers and the quit run here.
    private final ExecutorService uiThread = Executors.newSingleThreadExecutor(task -> {
        Thread thread = new Thread(task, "GameActivity-ui");
        thread.setDaemon(true);
        return thread;
    });
    private final AtomicLong playSeconds = new AtomicLong();
    private volatile String clipboard = "";
    private volatile String shownNotice = "";
    private volatile boolean partnerLoggedIn;
    private Timer playTimer;

    private GameActivity() {}

    public static GameActivity getInstance() {
        return INSTANCE;
    }

    // ---- Static methods ------------------------------------------------------------------------------------------

    /** The version name from the settings. */
    public static String getAppVerName() {
        return Settings.load().text("versionName", "1.0");
    }

    /** The machine's product name (DMI), else the system and processor, e.g. "Linux amd64". */
    public static String getMobileModel() {
        String product = Folders.read(Paths.get(MODEL_FILE));
        if (product != null && !MODEL_PLACEHOLDERS.contains(product.strip())) return product.strip();
        return System.getProperty("os.name") + " " + System.getProperty("os.arch");
    }

    public static String getUUID() {
        return Identity.of(Folders.data()).uuid;
    }

    public static String getMachineID() {
        return Identity.of(Folders.data()).machineId;
    }

    public static int getChannelId() {
        return Settings.load().number("channelId", 0);
    }

    /** The settings' "network" (true or false) when given, else whether any interface other than the loopback is up. */
    public static boolean hasNetwork() {
        String given = Settings.load().text("network", "");
        if (given.equalsIgnoreCase("true") || given.equalsIgnoreCase("false")) return Boolean.parseBoolean(given);
        try {
            Enumeration<NetworkInterface> all = NetworkInterface.getNetworkInterfaces();
            if (all == null) return false;
            for (NetworkInterface link : Collections.list(all)) {
                if (link.isUp() && !link.isLoopback() && link.getInetAddresses().hasMoreElements()) return true;
            }
        } catch (SocketException e) {
            System.err.println("GameActivity: cannot list the network interfaces: " + e);
        }
        return false;
    }

    public static boolean isShowContact() {
        return Settings.load().flag("showContact", true);
    }

    /** Whether the notice has changed since it was last seen. */
    public static boolean isNewNotice() {
        return Notices.isNew();
    }

    /** The current notice counts as seen. */
    public static void setNewNotice() {
        Notices.markSeen();
    }

    // ---- Instance methods ----------------------------------------------------------------------------------------

    /** Shows the notice, or a short text when there is none, as the activity's dialog. */
    public void getNotice() {
        String notice = Notices.current();
        shownNotice = notice;
        String shown = notice.isEmpty() ? NO_NOTICE : notice;
        Dialogs.show("notice", shown, NOTICE_TITLE, shown);
    }

    /** Shares the game: on the desktop, the share text goes to the clipboard. */
    public void openShare() {
        keepOnClipboard(Settings.load().text("shareText", ""));
        System.err.println("GameActivity: the share text is on the clipboard");
    }

    /** Copies the text and confirms it, as a phone's toast does. */
    public void copyToClipboard(String text) {
        keepOnClipboard(text);
        Dialogs.show("copied to the clipboard", clipboard, COPIED_TITLE, COPIED_TEXT + clipboard);
    }

    /** Starts or stops the play-time timer, which counts the seconds of play while it runs. */
    public synchronized void beginOrStopTime(boolean start) {
        if (start && playTimer == null) {
            playTimer = new Timer("GameActivity-timer", true);
            playTimer.scheduleAtFixedRate(new TimerTask() {
                @Override
                public void run() {
                    playSeconds.incrementAndGet();
                }
            }, 1000, 1000);
        } else if (!start && playTimer != null) {
            playTimer.cancel();
            playTimer = null;
            System.err.println("GameActivity: play time so far " + playSeconds.get() + " s");
        }
    }

    /** Quitting asks for confirmation. */
    public int isOpenCloseComify() {
        return 1;
    }

    /** The channel type from the settings (6 is the partner channel). */
    public int getPayType() {
        return Settings.load().number("payType", 1);
    }

    /**
     * The partner login the desktop stands in for: it answers at once with the settings' partner account, or with
     * "0", the visitor logon, when there is none.
     */
    public void login() {
        String account = Settings.load().text("partnerAccount", "");
        onUiThread("the partner login", () -> {
            partnerLoggedIn = !account.isEmpty();
            javaCallC.loginToModeScene360(account.isEmpty() ? "0" : account);
        });
    }

    /** 1 while a partner account is logged in. */
    public int isNeedLogout() {
        return partnerLoggedIn ? 1 : 0;
    }

    /** Logs the partner account out; the lobby, if open, gives way. */
    public void logout() {
        if (!partnerLoggedIn) return;
        partnerLoggedIn = false;
        onUiThread("the partner logout", javaCallC::exitLobby);
    }

    /** The activity finishes: the game quits. */
    public void exit() {
        onUiThread("the quit", javaCallC::exitGame);
    }

    // ---- What the activity last showed and keeps (for tests) -----------------------------------------------------

    public String getClipboard() {
        return clipboard;
    }

    public String getShownNotice() {
        return shownNotice;
    }

    public synchronized boolean isTimerRunning() {
        return playTimer != null;
    }

    public long getPlaySeconds() {
        return playSeconds.get();
    }

    /** The desktop's clipboard: kept here and in the data folder's clipboard.txt. */
    private void keepOnClipboard(String text) {
        clipboard = text == null ? "" : text;
        Folders.write(Folders.data().resolve(CLIPBOARD_FILE), clipboard);
    }

    private void onUiThread(String what, Runnable task) {
        uiThread.execute(() -> {
            try {
                task.run();
            } catch (Throwable failure) {
                System.err.println("GameActivity: " + what + " failed: " + failure);
            }
        });
    }
}
