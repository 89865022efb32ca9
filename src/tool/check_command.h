#pragma once
// `check` and `check --repair` over the register in ProgramDir.

namespace qb {

class Output;

// Reports each problem of the register, its logs, its side files and its journal on a line of
// `out`. Returns ExitDone when
// there is none, ExitProblems when there are, ExitCannot when the register cannot be used.
int CheckCommand(Output& out);

// Copies the register, every log it will touch and the side files keyed by log name into a new
// dated backup folder beside them, then mends what is safe to mend (cuts a partial record, drops
// the leftover copy of an interrupted removal as start-up does, renames a log found only under
// another case of its name to its upper-case form, drops the side files' lines whose log name no
// item has or that repeat a log name, keeping their unknown columns) and lists what is left for a
// person. It never deletes a log, and leaves the journal as it is (a damaged or torn line too).
// Nothing is backed up or mended when nothing can be. Returns ExitDone when nothing is left,
// ExitProblems when something is, ExitCannot when the register, the backup or a mend failed.
int RepairCommand(Output& out);

}  // namespace qb
