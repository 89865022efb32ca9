#pragma once
// One command's hold on the register in ProgramDir: the register lock that the program's own
// operations take, shared for a command that only reads and exclusive for one that changes the
// register, held for the whole command, with StockFile open on QUELBX.DAT meanwhile; so a
// command never reads or writes a register that a copy of the program is changing, and the
// program's operations wait while a command runs.

#include <optional>

#include "stock/register_lock.h"

namespace qb {

class RegisterSession {
 public:
  enum class Missing { Refuse, Create };
  // Takes the lock in `mode` and opens the register: for reading only under a shared lock, for
  // reading and writing under an exclusive one, then creating it empty when it is missing and
  // `missing` says so. Every failure is reported through reporter(): a missing register, another
  // desk holding the lock past its wait (RegisterBusyText), a folder whose locks do nothing (for
  // an exclusive lock, LocksDoNotWorkText), a register that cannot be opened.
  RegisterSession(LockMode mode, Missing missing);
  // Closes the register, then gives the lock up.
  ~RegisterSession();
  RegisterSession(const RegisterSession&) = delete;
  RegisterSession& operator=(const RegisterSession&) = delete;

  explicit operator bool() const { return open_; }

 private:
  std::optional<RegisterLock> lock_;
  bool open_ = false;
};

}  // namespace qb
