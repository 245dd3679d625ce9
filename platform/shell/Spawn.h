// Starting another program without waiting for it: its argument vector as
// it is (never through a shell). Programs started earlier and ended since
// are reaped on each start, so that none lingers as a zombie.
#pragma once

#include <string>
#include <vector>

namespace vorlin::shell {

// Empty when the program started, else why it did not.
std::string SpawnDetached(const std::vector<std::string>& argv);

} // namespace vorlin::shell
