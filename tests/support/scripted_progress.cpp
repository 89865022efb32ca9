/*
 * Records what long work reports; advance() leaves the decision to continue to goOn().
 */
#include "support/scripted_progress.h"

namespace qb {

ScriptedProgress::ScriptedProgress() {
  setProgress(this);
}

ScriptedProgress::~ScriptedProgress() {
  setProgress(nullptr);
}

void ScriptedProgress::begin(std::string_view text) {
  said.emplace_back(text);
  ++begins;
}

void ScriptedProgress::say(std::string_view text) {
  said.emplace_back(text);
}

bool ScriptedProgress::advance(std::uint64_t d, std::uint64_t t) {
  done = d;
  total = t;
  return goOn();
}

bool ScriptedProgress::goOn() {
  // With stopAfter 3 the answers are true, true, false; with 0, questions stays unchanged.
  return stopAfter == 0 || ++questions < stopAfter;
}

void ScriptedProgress::end() {
  ++ends;
}

}  // namespace qb
