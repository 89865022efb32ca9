/*
 * Holds status definitions and selects one by the current help context.
 */
#include "tui/status_line.h"

// Placeholder until the status line lands: draws the items only.

namespace tui {

StatusLine::StatusLine(const Rect& bounds, std::vector<StatusDef> defs)
    : View(bounds), defs_(std::move(defs)) {}
StatusLine::~StatusLine() = default;
void StatusLine::setHelpCtx(std::uint16_t ctx) { ctx_ = ctx; }
// The first match wins, so a definition with the default range 0 to 0xFFFF hides those after it.
// Both limits are inclusive; the result points into defs_, or is null without a match.
const StatusDef* StatusLine::current() const {
  for (auto& d : defs_)
    if (ctx_ >= d.minCtx && ctx_ <= d.maxCtx) return &d;
  return nullptr;
}
const StatusItem* StatusLine::itemAt(int) const { return nullptr; }
void StatusLine::draw(Canvas& c) { c.fill(extent(), ' ', color(1)); }
void StatusLine::handleEvent(Event&) {}
std::string_view StatusLine::palette() const { return "\x02\x03\x04\x05\x06\x07"; }

}  // namespace tui
