#pragma once
// Warms the code that handles a key before the key is handled.

namespace ks {

// The functions that handle a key lie side by side between two markers
// (the linker's order file puts them there). After an idle wait they are
// cold, and a key would take their misses one at a time as it reaches
// them. Prefetching the block as data right when input arrives fetches it
// into the second-level cache, and its pages into the TLB, in parallel
// and while the read of the input is still running. Does nothing when the
// markers do not enclose a block of sensible size (no order file).
void WarmKeyPath();

}  // namespace ks
