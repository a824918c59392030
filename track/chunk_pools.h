#pragma once
// The chunk templates of one level, by template name.

#include <string>
#include <vector>

namespace qv {

struct ChunkPools {
    std::vector<std::string> straightChunks;
    std::vector<std::string> turnChunks;
};

}  // namespace qv
