#pragma once
// `reorder`: the reorder list as CSV or JSON.

namespace qb {

class Output;

// Writes the items at or below their minimum (BuildReorderList), in the item picker's order, to
// `out` as CSV with a header row (description, log name, on hand, minimum, order up to, to order,
// where kept; a value not given is an empty field), or with `json` as one JSON array of objects
// (a value not given is null). Texts are UTF-8. Returns ExitDone, or ExitCannot when the register
// or the levels file cannot be used.
int ReorderCommand(bool json, Output& out);

}  // namespace qb
