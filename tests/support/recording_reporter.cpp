/*
 * Installs itself while alive; previous_ is saved before setReporter replaces it.
 */
#include "support/recording_reporter.h"

namespace qb {

RecordingReporter::RecordingReporter() : previous_(&reporter()) {
  setReporter(this);
}
RecordingReporter::~RecordingReporter() {
  setReporter(previous_);
}

}  // namespace qb
