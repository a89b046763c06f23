#include "editor/qedit/mouse_state.h"

#include "editor/qedit/qedit.h"

namespace ks {

bool PollMouse(QEditEngine&, std::string&) { return false; }

}  // namespace ks
