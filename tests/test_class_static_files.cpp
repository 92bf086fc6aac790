/*
 * Tests serving the web edition's files: turning a request path into a relative file name,
 * choosing a MIME type by extension, and finding a regular file inside a canonical folder.
 * RequestedFile decodes percent escapes once and refuses anything that could leave the folder or
 * is unusual. FindStaticFile then resolves links on disk and refuses whatever ends up outside the
 * folder, is not a regular file or exceeds the size limit. CanonicalFolder supplies the resolved
 * folder that FindStaticFile compares against.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "classroom/static_files.h"
#include "tests/support/temp_folder.h"

namespace foko {
namespace {

namespace fs = std::filesystem;

// Escapes are decoded exactly once: "%252e" turns into "%2e", which is then refused because '%' is
// not allowed in a name. A path may have at most eight segments, including the file, and a segment
// may have at most 100 characters.
TEST(RequestedFile, TakesOnlyPlainPathsInsideTheFolder) {
  struct Row {
    const char* name;
    std::string path;
    std::optional<std::string> file;
  };
  const Row rows[] = {
      {"root", "/", "index.html"},
      {"a file", "/index.html", "index.html"},
      {"a subfolder", "/js/app.wasm", "js/app.wasm"},
      {"encoded letters", "/%69ndex.html", "index.html"},
      {"encoded slash between plain segments", "/js%2Fapp.js", "js/app.js"},
      {"dot-dot", "/../secret.txt", std::nullopt},
      {"dot-dot inside", "/js/../../secret.txt", std::nullopt},
      {"encoded dot-dot", "/%2e%2e/secret.txt", std::nullopt},
      {"encoded dot-dot, capitals", "/%2E%2E/secret.txt", std::nullopt},
      {"double encoded dot-dot", "/%252e%252e/secret.txt", std::nullopt},
      {"encoded slash and dot-dot", "/js%2F..%2F..%2Fsecret.txt", std::nullopt},
      {"backslash", "/..\\secret.txt", std::nullopt},
      {"encoded backslash", "/..%5Csecret.txt", std::nullopt},
      {"absolute path", "//etc/passwd", std::nullopt},
      {"encoded absolute path", "/%2Fetc/passwd", std::nullopt},
      {"NUL", "/index.html%00.png", std::nullopt},
      {"raw NUL", std::string("/index.html\0.png", 16), std::nullopt},
      {"hidden file", "/.htaccess", std::nullopt},
      {"current folder", "/./index.html", std::nullopt},
      {"trailing slash", "/js/", std::nullopt},
      {"a space", "/my%20file.html", std::nullopt},
      {"non-ASCII", "/%D1%84.html", std::nullopt},
      {"bad escape", "/index%2", std::nullopt},
      {"not hex", "/index%zz.html", std::nullopt},
      {"no leading slash", "index.html", std::nullopt},
      {"empty", "", std::nullopt},
      {"nine folders deep", "/a/b/c/d/e/f/g/h/i.js", std::nullopt},
      {"eight deep", "/a/b/c/d/e/f/g/h.js", "a/b/c/d/e/f/g/h.js"},
      {"a segment of 101", "/" + std::string(101, 'a'), std::nullopt},
      {"very long path", "/" + std::string(600, 'a'), std::nullopt},
  };
  // The returned name has no leading slash and is relative to the folder; the root maps to
  // index.html.
  for (const Row& row : rows) EXPECT_EQ(RequestedFile(row.path), row.file) << row.name;
}

// The extension match is case-sensitive, and unknown extensions give an empty optional rather than
// a default type.
TEST(MimeTypeOf, ServesTheWebEditionsTypesOnly) {
  EXPECT_EQ(MimeTypeOf("index.html"), "text/html; charset=utf-8");
  EXPECT_EQ(MimeTypeOf("js/app.js"), "text/javascript; charset=utf-8");
  EXPECT_EQ(MimeTypeOf("app.wasm"), "application/wasm");
  EXPECT_EQ(MimeTypeOf("icon.svg"), "image/svg+xml");
  EXPECT_FALSE(MimeTypeOf("notes.md"));
  EXPECT_FALSE(MimeTypeOf("run.sh"));
  EXPECT_FALSE(MimeTypeOf("Makefile"));
  EXPECT_FALSE(MimeTypeOf("INDEX.HTML")) << "the web edition's names are lowercase";
}

// Creates any missing parent folders; the temporary ofstream writes the text and closes at the end
// of the statement.
void Write(const fs::path& path, const std::string& text) {
  fs::create_directories(path.parent_path());
  std::ofstream(path) << text;
}

// The fixture puts a secret file one level above the served folder and reaches it through links,
// to check that resolving happens before the inside test.
TEST(FindStaticFile, OnlyRegularFilesInsideTheFolder) {
  TempFolder temp("class_files");
  const fs::path base = temp.Path();
  Write(base / "web" / "index.html", "<p>page</p>");
  Write(base / "web" / "js" / "app.js", "1;");
  Write(base / "secret.txt", "secret");
  fs::create_symlink(base / "secret.txt", base / "web" / "out.txt");
  fs::create_symlink(base, base / "web" / "up");
  // A relative link target resolves next to the link, so this points at the served index.html.
  fs::create_symlink("index.html", base / "web" / "home.html");
  // A FIFO is a non-regular file; opening it for reading would block until a writer appears.
  ASSERT_EQ(mkfifo((base / "web" / "pipe.txt").c_str(), 0600), 0);
  Write(base / "web" / "big.txt", std::string(2000, 'x'));

  const std::optional<std::string> folder = CanonicalFolder((base / "web").string());
  ASSERT_TRUE(folder);
  struct Row {
    const char* name;
    std::string relative;
    bool found;
  };
  const Row rows[] = {
      {"a file", "index.html", true},
      {"in a subfolder", "js/app.js", true},
      {"a link to a file inside", "home.html", true},
      {"a link to a file outside", "out.txt", false},
      {"through a link to a folder outside", "up/secret.txt", false},
      {"a folder", "js", false},
      {"a named pipe (reading it would wait for ever)", "pipe.txt", false},
      {"missing", "none.html", false},
      {"over the size limit", "big.txt", false},
  };
  for (const Row& row : rows) {
    // 1000 bytes is the size limit; big.txt holds 2000.
    const std::optional<StaticFile> file = FindStaticFile(*folder, row.relative, 1000);
    EXPECT_EQ(file.has_value(), row.found) << row.name;
  }
  const StaticFile index = *FindStaticFile(*folder, "index.html", 1000);
  // "<p>page</p>" is 11 bytes.
  EXPECT_EQ(index.size, 11);
  // The path is the canonical folder plus the relative name, with no doubled slash.
  EXPECT_EQ(index.path, *folder + "/index.html");
  Write(base / "web" / "index.html", "<p>a new page</p>");
  // Rewriting the file (11 bytes becoming 17) must change the etag, so a cached copy is not
  // reused.
  EXPECT_NE(FindStaticFile(*folder, "index.html", 1000)->etag, index.etag);

  // CanonicalFolder refuses both an existing file and a missing path.
  EXPECT_FALSE(CanonicalFolder((base / "secret.txt").string())) << "a file is no folder";
  EXPECT_FALSE(CanonicalFolder((base / "none").string()));
}

}  // namespace
}  // namespace foko
