/*
 * Numbers ten commands without a gap, 1002 to 1011, as compile-time constants of the framework's
 * command type; being inline, they can be included by several source files without clashing at
 * link time.
 */
#pragma once
// The program's own command numbers.

#include "tui/input/commands.h"

namespace qb {

inline constexpr tui::Command cmAbout = 1002;
inline constexpr tui::Command cmAddItem = 1003;
inline constexpr tui::Command cmEditItem = 1004;
inline constexpr tui::Command cmRemoveItem = 1005;
inline constexpr tui::Command cmStockIn = 1006;
inline constexpr tui::Command cmStockOut = 1007;
inline constexpr tui::Command cmViewItems = 1008;
inline constexpr tui::Command cmViewLog = 1009;
inline constexpr tui::Command cmPrintLog = 1010;
inline constexpr tui::Command cmChoosePalette = 1011;

}  // namespace qb
