#pragma once
// Start-up of a register that several desks may share.

namespace qb {

enum class RegisterStart {
  Ready,       // StockFile is open
  NoRegister,  // the register can be neither opened nor created: the caller's fatal message
  Refused,     // no lock to be had, or the folder's locks do not work: reported already (or
               // the program was told to end while it waited: nothing to report)
};

// Under the exclusive lock of ProgramDir: opens ProgramDir's QUELBX.DAT or creates it empty,
// checks that a second descriptor of the lock file is shut out by the lock (a folder whose
// locks do nothing is refused with LocksDoNotWorkText rather than shared unsafely), and
// finishes a removal that was cut short: the one its note records (FinishInterruptedRemoval),
// then one left by a copy that keeps no note (RepairInterruptedRemove). In a folder
// where neither the lock file nor the register can be opened, the register's failure is the one
// returned.
RegisterStart StartRegister();

}  // namespace qb
