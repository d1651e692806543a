#pragma once

// The communicator's factory of jobs on PC files: file copies, the memory card's wave copies and
// recorded-audio exports, and phrase conversions.

namespace kub::skpr::comm {

class PcFileJobs {
public:
    // Registers the factory with the communicator; calling it again changes nothing. The views
    // that start these jobs call it, and so does the program at start.
    static void install();
};

} // namespace kub::skpr::comm
