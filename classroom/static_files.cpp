#include "classroom/static_files.h"

#include <array>
#include <filesystem>
#include <utility>

namespace foko {
namespace {

namespace fs = std::filesystem;

constexpr std::size_t kMaxSegment = 100;
constexpr int kMaxDepth = 8;

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

bool SegmentCharacter(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '.' ||
         c == '_' || c == '-';
}

constexpr std::array<std::pair<std::string_view, std::string_view>, 16> kTypes{{
    {".html", "text/html; charset=utf-8"},
    {".htm", "text/html; charset=utf-8"},
    {".js", "text/javascript; charset=utf-8"},
    {".mjs", "text/javascript; charset=utf-8"},
    {".css", "text/css; charset=utf-8"},
    {".json", "application/json"},
    {".webmanifest", "application/manifest+json"},
    {".wasm", "application/wasm"},
    {".data", "application/octet-stream"},
    {".png", "image/png"},
    {".svg", "image/svg+xml"},
    {".ico", "image/x-icon"},
    {".woff2", "font/woff2"},
    {".woff", "font/woff"},
    {".ttf", "font/ttf"},
    {".txt", "text/plain; charset=utf-8"},
}};

}  // namespace

std::optional<std::string> RequestedFile(std::string_view encoded) {
  if (encoded.size() > kMaxRequestPathBytes || encoded.empty() || encoded.front() != '/')
    return std::nullopt;
  if (encoded == "/") return "index.html";
  std::string path;
  for (std::size_t i = 0; i < encoded.size(); ++i) {
    if (encoded[i] != '%') {
      path += encoded[i];
      continue;
    }
    const int hi = i + 2 < encoded.size() ? HexValue(encoded[i + 1]) : -1;
    const int lo = hi >= 0 ? HexValue(encoded[i + 2]) : -1;
    if (lo < 0) return std::nullopt;
    path += static_cast<char>(hi * 16 + lo);
    i += 2;
  }
  std::string relative;
  int depth = 0;
  std::size_t start = 1;
  while (start <= path.size()) {
    const std::size_t end = std::min(path.find('/', start), path.size());
    const std::string_view segment = std::string_view(path).substr(start, end - start);
    if (segment.empty() || segment.size() > kMaxSegment || segment.front() == '.' ||
        ++depth > kMaxDepth)
      return std::nullopt;
    for (const char c : segment)
      if (!SegmentCharacter(c)) return std::nullopt;
    if (!relative.empty()) relative += '/';
    relative += segment;
    start = end + 1;
  }
  return relative;
}

std::optional<std::string_view> MimeTypeOf(std::string_view file) {
  const std::size_t dot = file.rfind('.');
  if (dot == std::string_view::npos) return std::nullopt;
  const std::string_view extension = file.substr(dot);
  for (const auto& [ext, type] : kTypes)
    if (extension == ext) return type;
  return std::nullopt;
}

std::optional<std::string> CanonicalFolder(const std::string& folder) {
  std::error_code error;
  const fs::path canonical = fs::canonical(folder, error);
  if (error || !fs::is_directory(canonical, error) || error) return std::nullopt;
  return canonical.string();
}

std::optional<StaticFile> FindStaticFile(const std::string& folder, const std::string& relative,
                                         std::int64_t maxBytes) {
  std::error_code error;
  // Symbolic links resolved: whatever the path passes through, the file it
  // ends at must lie inside the folder.
  const fs::path canonical = fs::canonical(fs::path(folder) / relative, error);
  if (error) return std::nullopt;
  const std::string path = canonical.string();
  if (path.size() <= folder.size() || path.compare(0, folder.size(), folder) != 0 ||
      path[folder.size()] != '/')
    return std::nullopt;
  if (!fs::is_regular_file(canonical, error) || error) return std::nullopt;
  const std::uintmax_t size = fs::file_size(canonical, error);
  if (error || size > static_cast<std::uintmax_t>(maxBytes)) return std::nullopt;
  const auto written = fs::last_write_time(canonical, error);
  if (error) return std::nullopt;
  const long long stamp = static_cast<long long>(written.time_since_epoch().count());
  StaticFile file{path, static_cast<std::int64_t>(size), {}};
  file.etag = "\"" + std::to_string(size) + "-" + std::to_string(stamp) + "\"";
  return file;
}

}  // namespace foko
