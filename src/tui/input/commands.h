#pragma once
// Command numbers the framework itself gives and serves.

#include <cstdint>

namespace tui {

using Command = std::uint16_t;

inline constexpr Command cmValid = 0;
inline constexpr Command cmQuit = 1;
inline constexpr Command cmError = 2;
inline constexpr Command cmMenu = 3;
inline constexpr Command cmClose = 4;
inline constexpr Command cmZoom = 5;
inline constexpr Command cmResize = 6;
inline constexpr Command cmNext = 7;
inline constexpr Command cmPrev = 8;
inline constexpr Command cmOK = 10;
inline constexpr Command cmCancel = 11;
inline constexpr Command cmYes = 12;
inline constexpr Command cmNo = 13;
inline constexpr Command cmDefault = 14;

// Broadcasts among the views of one group.
inline constexpr Command cmReceivedFocus = 50;
inline constexpr Command cmReleasedFocus = 51;
inline constexpr Command cmScrollBarChanged = 53;
inline constexpr Command cmScrollBarClicked = 54;
inline constexpr Command cmListItemFocused = 56;
inline constexpr Command cmGrabDefault = 61;
inline constexpr Command cmReleaseDefault = 62;
// Sent through the whole view tree while no event is waiting (info: an IdleRequest).
inline constexpr Command cmIdle = 63;
inline constexpr Command cmFileFocused = 102;
inline constexpr Command cmFileDoubleClicked = 103;

// The file dialog's Open button.
inline constexpr Command cmFileOpen = 800;

}  // namespace tui
