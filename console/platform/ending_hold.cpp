/*
 * Counts live EndingHold objects, so nested holds last until the outermost goes.
 */
#include "console/platform/ending_hold.h"

#include <csignal>

namespace ks {

namespace {
// A signal handler never reads this type half-written.
volatile sig_atomic_t g_holds = 0;
}  // namespace

EndingHold::EndingHold() { g_holds = g_holds + 1; }
EndingHold::~EndingHold() { g_holds = g_holds - 1; }
bool EndingHold::active() { return g_holds > 0; }

}  // namespace ks
