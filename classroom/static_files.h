// The web edition's files as the session server serves them: which file a
// request's path names (a strict rule, so no path trick reaches outside the
// folder), what type it is, and where it lies on disk.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace foko {

// Longest request path taken, percent-encoded.
inline constexpr std::size_t kMaxRequestPathBytes = 512;

// The file a request path names, relative to the web folder, or none. The
// path is percent-decoded once; "/" names index.html. Each segment is 1 to
// 100 of A–Z, a–z, 0–9, «.», «_», «-», not starting with «.», at most 8
// deep: «..», hidden files, backslashes, NUL, a «%» left after decoding
// (double encoding), empty segments (absolute paths, «//») and any other
// character are refused, and so is a path longer than kMaxRequestPathBytes.
std::optional<std::string> RequestedFile(std::string_view encodedPath);

// The Content-Type of the file types the web edition has; none for any
// other type, which is not served.
std::optional<std::string_view> MimeTypeOf(std::string_view file);

struct StaticFile {
  std::string path;  // canonical, inside the folder
  std::int64_t size = 0;
  std::string etag;  // changes when the file does
};

// The canonical form of the web folder, none when it is not a folder.
std::optional<std::string> CanonicalFolder(const std::string& folder);

// The regular file relative lies at inside canonicalFolder, following
// symbolic links only while they stay inside it; none for anything else and
// for a file over maxBytes.
std::optional<StaticFile> FindStaticFile(const std::string& canonicalFolder,
                                         const std::string& relative, std::int64_t maxBytes);

}  // namespace foko
