// The About box (modal, from the Help menu) and the start-up splash (modeless, gone after 3.5
// seconds, at the first key or click, or when the session starts), both showing the release.
#pragma once
#include "host/win/window.h"

#include <string>

// "KESTRIX Release" and the release.
std::string mReleaseText();

// Runs the About box; any key, character, click or the private message 0x721 ends it.
void mRunAboutBox(host::WindowId owner);

// Shows the splash; true while it is up.
host::WindowId mShowSplash();
bool mDoesAboutBoxExist();
// Closes the splash unless a message box is up (it keeps its owner); then tells the session
// window (message 0x401 with 1000).
void mCloseSplash();

inline constexpr uint32_t kAboutCloseMessage = 0x721;
inline constexpr uint32_t kSplashTimer = 1;
inline constexpr uint32_t kSplashMilliseconds = 3500;
