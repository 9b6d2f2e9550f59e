// Named numbers of the configurator's own catalog texts: the texts that no
// dialog block of the catalog holds (failure reports, checks and notices the
// configurator adds of its own). They live in the block 3000 to 3299, which
// no dialog uses; a language file sets them like any other entry.
#pragma once

namespace cfq::msg {

// --- CAN frame tables: 3000 to 3039 ---


// --- Files, saves, banks, compile and program folder: 3040 to 3099 ---


// --- Text encodings and device descriptions: 3100 to 3119 ---


// --- Main window, update, options and small dialogs: 3120 to 3199 ---


// --- Reserved for later: 3200 to 3299 ---

}  // namespace cfq::msg
