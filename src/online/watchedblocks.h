#pragma once
// The blocks worth watching while a program runs: only those whose values
// can be seen. Worked out on the user-interface thread after a paint, which
// marks what was visible.
#include <vector>

class CFBDDoc;

namespace kal::online {

// Object ids of the FBD document's blocks to register for monitoring:
// visible blocks and schematic items, sources of visible wires, the contents
// of user functions that are fed, control displays and the display
// manager's blocks. A special bit or key ('M', 'K') is taken once.
std::vector<int> WatchedBlockIds(CFBDDoc& doc);

} // namespace kal::online
