/*
 * Connects the path library and the builder thread to the scene graph. LoadTraces installs a
 * library, the builder composes queued requests against it, and OnFrame collects what is due and
 * passes it to the listener through Deliver. The remaining methods forward to the current library.
 */
#include "room/CTraceManager.h"

#include <memory>

#include "app/LogTag.h"
#include "engine/base/Log.h"
#include "engine/base/RefPtr.h"
#include "engine/platform/FileUtils.h"

CTraceManager* CTraceManager::create() {
    auto* manager = new CTraceManager();
    if (!manager->init()) {
        delete manager;
        return nullptr;
    }
    manager->autorelease();
    return manager;
}

CTraceManager::~CTraceManager() {
    builder_.Stop();
}

bool CTraceManager::init() {
    return eng::Node::init() && builder_.Start();
}

bool CTraceManager::LoadTraces(const std::string& fileName) {
    const std::vector<uint8_t> bytes = eng::FileUtils::getInstance().getFileData(fileName);
    auto library = std::make_shared<CTraceLibrary>();
    const CTraceReadReport report = library->Read(bytes);
    if (report.truncated)
        eng::Log::write(eng::LogLevel::Error, kLogTag, "paths: \"" + fileName + "\" ends inside a record");
    // Installed even when truncated or empty, so the old paths don't linger; a batch already taken
    // keeps its own shared pointer to the library it started with.
    builder_.SetLibrary(std::move(library));
    return !bytes.empty();
}

void CTraceManager::Clear() {
    builder_.Clear();
    due_.clear();
}

void CTraceManager::OnFrame(float /*dt*/) {
    // A listener may let this node go while it is told.
    eng::RefPtr<CTraceManager> keep(this);
    std::vector<CWaitingTrace> due;
    due.swap(due_);  // reuses the last frame's room; a nested call finds none
    builder_.TakeDue(due);
    // Handed over outside the waiting lock, so a listener may queue requests.
    for (CWaitingTrace& entry : due) Deliver(entry);
    // Clearing keeps the allocated capacity, which the swap then stores in due_ for the next
    // frame.
    due.clear();
    due_.swap(due);
}

void CTraceManager::Deliver(CWaitingTrace& entry) {
    // Checked for each entry, since a listener may clear the slot while it is told; the entries
    // left are then discarded with the list.
    if (!listener_) return;
    if (entry.built) {
        listener_->OnFishTraceReady(entry.trace);
    } else {
        listener_->OnFishTraceDropped(entry.trace.request);
    }
}

bool CTraceManager::GetTracePos(int32_t path, int32_t index, FPointAngle& out) const {
    return GetLibrary().GetTracePos(path, index, out);
}

void CTraceManager::MergeTraces(int32_t first, int32_t second, bool useFirstAngles, FPoint offset,
                                int32_t secondStart, CTraceLibrary::Points& out) const {
    GetLibrary().MergeTraces(first, second, useFirstAngles, offset, secondStart, out);
}

bool CTraceManager::BuildFishTrace(const FishTraceInfoEx& request, CBuiltTrace& out) const {
    return GetLibrary().BuildFishTrace(request, out);
}
