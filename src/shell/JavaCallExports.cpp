/*
 * Carries calls from Java into the game. The native functions may run on a Java thread, so each
 * one only wraps its work in a task and posts it to the main thread's queue, where the scenes and
 * the connection are used. captureMainThreadQueueForJava has to run first, as the launch does;
 * calls that come earlier are logged and dropped. Binding the functions to the Java class is a
 * separate step that needs only the Java VM.
 */
#include "shell/JavaCallExports.h"

#include <memory>
#include <mutex>
#include <string>
#include <utility>

#include "app/JniCall.h"
#include "app/LogTag.h"
#include "engine/base/Log.h"
#include "engine/base/TaskQueue.h"
#include "engine/director/Director.h"
#include "engine/director/Scheduler.h"
#include "engine/input/TextInputDispatcher.h"
#include "lobby/LobbyScene.h"
#include "protocol/CFrameData.h"
#include "protocol/CFrameManager.h"
#include "scenes/CNewLoginScenLayer.h"

namespace {

// FindClass wants slashes between the packages. The same path, with underscores, is part of the
// exported function names below, so both change together.
constexpr const char* kJavaCallClass = "com/norvo/vlake/bd/javaCallC";

// Written on the main thread at launch, read by Java threads.
std::mutex queueMutex;
// Weak, so this file does not keep the queue alive: once its owner has gone, lock() gives null and
// later calls are dropped.
std::weak_ptr<eng::TaskQueue> mainThreadQueue;

// The mutex is held only while the pointer is copied. Posting happens outside it, and the shared
// pointer keeps the queue alive until the post is done.
void postToMainThread(eng::TaskQueue::Task task) {
    std::shared_ptr<eng::TaskQueue> queue;
    {
        std::lock_guard<std::mutex> lock(queueMutex);
        queue = mainThreadQueue.lock();
    }
    if (queue) {
        queue->post(std::move(task));
    } else {
        eng::Log::write(eng::LogLevel::Error, kLogTag, "a Java call arrived before the launch; dropped");
    }
}

void loginWithPartnerAnswer(const std::string& answer) {
    // The text is dispatched first, so whoever has text input receives it even when the login
    // layer no longer exists.
    eng::Director::getInstance()->getTextInputDispatcher()->dispatchInsertText(answer);
    CNewLoginScenLayer* login = CNewLoginScenLayer::currentLoginLayer();
    if (login == nullptr) return;  // the login scene has gone meanwhile
    // "0" selects the visitor logon; any other answer is passed on as the account name.
    if (answer == "0") {
        login->startButtonCallLogin();
    } else {
        login->logon360(answer);
    }
}

}  // namespace

extern "C" JNIEXPORT void JNICALL Java_com_norvo_vlake_bd_javaCallC_exitLobby(JNIEnv*, jclass) {
    postToMainThread([] {
        // Set before the socket is closed, because this value tells the lobby what the closed
        // connection means.
        LobbyScene::setLobbyChange(LobbyScene::LobbyChangeExit);
        GetFrameData()->setSocketClose(false);
    });
}

extern "C" JNIEXPORT void JNICALL Java_com_norvo_vlake_bd_javaCallC_exitGame(JNIEnv*, jclass) {
    postToMainThread([] { GetFrameManager()->setRootEnded(); });
}

extern "C" JNIEXPORT void JNICALL Java_com_norvo_vlake_bd_javaCallC_loginToModeScene360(JNIEnv* env, jclass,
                                                                                        jstring text) {
    // The Java string belongs to this thread's frame: convert it here.
    postToMainThread(
        [answer = env ? jni::toUtf8(env, text) : std::string()] { loginWithPartnerAnswer(answer); });
}

void registerJavaCallNatives(JavaVM* vm) {
    JNIEnv* env = nullptr;
    // GetEnv does not attach a thread: it succeeds only on one the VM already knows, otherwise
    // nothing is bound.
    if (vm == nullptr || vm->GetEnv(reinterpret_cast<void**>(&env), JNI_VERSION_1_4) != JNI_OK) return;
    jclass type = env->FindClass(kJavaCallClass);
    if (type == nullptr) {
        // A failed lookup leaves a Java exception pending, and most JNI calls are not allowed
        // until it is cleared.
        env->ExceptionClear();
        eng::Log::write(eng::LogLevel::Error, kLogTag,
                        std::string("no class ") + kJavaCallClass + ": its native calls stay unbound");
        return;
    }
    // Names and signatures must match the Java declarations exactly: "()V" takes nothing and
    // returns nothing, "(Ljava/lang/String;)V" takes one String.
    const JNINativeMethod methods[] = {
        {const_cast<char*>("exitLobby"), const_cast<char*>("()V"),
         reinterpret_cast<void*>(&Java_com_norvo_vlake_bd_javaCallC_exitLobby)},
        {const_cast<char*>("exitGame"), const_cast<char*>("()V"),
         reinterpret_cast<void*>(&Java_com_norvo_vlake_bd_javaCallC_exitGame)},
        {const_cast<char*>("loginToModeScene360"), const_cast<char*>("(Ljava/lang/String;)V"),
         reinterpret_cast<void*>(&Java_com_norvo_vlake_bd_javaCallC_loginToModeScene360)},
    };
    // The 3 is the number of entries in methods; adding an entry means raising it, or the new one
    // stays unbound.
    if (env->RegisterNatives(type, methods, 3) != JNI_OK) {
        env->ExceptionClear();
        eng::Log::write(eng::LogLevel::Error, kLogTag,
                        std::string("cannot bind the native calls of ") + kJavaCallClass);
    }
    env->DeleteLocalRef(type);
}

void captureMainThreadQueueForJava() {
    // Java threads read the pointer under the same mutex, so they see either no queue or the
    // complete pointer.
    std::lock_guard<std::mutex> lock(queueMutex);
    mainThreadQueue = eng::Director::getInstance()->getScheduler()->getMainThreadQueue();
}
