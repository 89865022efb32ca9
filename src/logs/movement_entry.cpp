#include "logs/movement_entry.h"

namespace qb {

MovementEntryData MovementEntry;

}  // namespace qb
