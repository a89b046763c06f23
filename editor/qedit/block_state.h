#pragma once
// Block marking and the paste buffer: the state the engine keeps for them
// between calls, and the hooks the engine calls.
#include <string>

namespace ks {

class QEditEngine;

struct BlockState {
  bool marking = false;  // a block is being marked

  bool Marking() const { return marking; }
  // A cursor move crossed a line: a column marking becomes a stream marking.
  void CrossedLine() {}
};

// On the key just read, before it is returned (after the mouse poll).
void ExamineKeyForMarking(QEditEngine& engine, std::string& key);
// After each key pass: block bounds and highlight while marking.
void UpdateMarking(QEditEngine& engine);

}  // namespace ks
