/*
 * Keeps the pointer to the live Application, set on construction and cleared on destruction.
 */
#include "engine/platform/Application.h"

namespace eng {

namespace {

Application* liveApplication = nullptr;

}  // namespace

Application::Application() {
    liveApplication = this;
}

Application::~Application() {
    // Cleared only if a later instance has not taken its place.
    if (liveApplication == this) liveApplication = nullptr;
}

Application* Application::getInstance() {
    return liveApplication;
}

}  // namespace eng
