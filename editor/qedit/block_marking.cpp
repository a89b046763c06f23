/*
 * Both marking hooks do nothing, leaving the key and engine unchanged.
 */
#include "editor/qedit/block_state.h"

#include "editor/qedit/qedit.h"

namespace ks {

void ExamineKeyForMarking(QEditEngine&, std::string&) {}

void UpdateMarking(QEditEngine&) {}

}  // namespace ks
