// A file's bytes exactly as on disk, for tests that compare what was saved.
#pragma once

#include <fstream>
#include <iterator>
#include <string>
#include <string_view>

namespace foko {

// Replaces the file with bytes; false when they could not all be written.
inline bool WriteBytes(const std::string& path, std::string_view bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  return out.good();
}

inline std::string ReadBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

}  // namespace foko
