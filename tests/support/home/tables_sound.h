#pragma once
// Whether the tables of a data folder are sound to every reader, as they lie
// on disk: the independent xBase readers (Perl's XBase with XBase::Index,
// Debian's python3-dbfread and python3-dbf) and this engine opening them
// read-only, which repairs nothing. A row its index lacks, a key of no row,
// or bytes after the last counted row are faults.

#include <string>

namespace test_support {

// "" when every reader finds every table sound; otherwise what they found.
std::string tableFaults(const std::string& dataFolder);

}  // namespace test_support
