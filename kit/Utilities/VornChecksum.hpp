#pragma once

#include <cstddef>
#include <filesystem>
#include <string>

#include <tl/expected.hpp>

#include "kit/Utilities/AtomicFile.hpp"

namespace vorn {

// SHA-256 of files, as 64 lower-case hexadecimal digits.
class VornChecksum {
public:
    // The whole file, read in chunks of `chunkSize` bytes (at least 1).
    static tl::expected<std::string, FileError> sha256(const std::filesystem::path& file,
                                                       std::size_t chunkSize = 1 << 20);
    // A quick fingerprint of a large file: its size, its first and its last `sampleBytes` bytes.
    static tl::expected<std::string, FileError> partialFingerprint(const std::filesystem::path& file,
                                                                   std::size_t sampleBytes = 1 << 20);
};

}  // namespace vorn
