#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "CharacterCut.h"
#include "Gb18030.h"
#include "Messages.h"
#include "SizeSplit.h"
#include "TempDir.h"
#include "Utf8.h"

namespace fs = std::filesystem;
using qinghe::PartFileName;
using qinghe::PartLength;
using qinghe::SplitFile;
using qinghe::Status;

namespace {

// The files of a folder, by name, with their bytes.
std::vector<std::pair<std::string, std::string>> Parts(const fs::path& folder) {
  std::vector<std::pair<std::string, std::string>> parts;
  for (const auto& entry : fs::directory_iterator(folder)) {
    parts.emplace_back(entry.path().filename().string(), ReadBytes(entry.path()));
  }
  std::sort(parts.begin(), parts.end());
  return parts;
}

std::vector<size_t> Sizes(const fs::path& folder) {
  std::vector<size_t> sizes;
  for (const auto& [name, bytes] : Parts(folder)) sizes.push_back(bytes.size());
  return sizes;
}

}  // namespace

TEST(SizeSplit, PartNamesKeepTheBaseNameAndExtension) {
  const struct {
    const char* source;
    const char* folder;
    std::int64_t number;
    const char* part;
  } cases[] = {
      {"/books/novel.txt", "/out", 1, "/out/novel01.txt"},
      {"/books/novel.txt", "/out", 9, "/out/novel09.txt"},
      {"/books/novel.txt", "/out", 10, "/out/novel10.txt"},
      {"/books/novel.txt", "/out", 100, "/out/novel100.txt"},
      {"a.b.txt", "/out", 1, "/out/a.b01.txt"},
      {"/books/readme", "/out", 2, "/out/readme02"},
      {"/books/.txt", "/out", 1, "/out/01.txt"},
      {"/books.d/novel", "/out", 3, "/out/novel03"},  // a dot in the folder is no extension
      {"/books/novel.txt", "/out/", 1, "/out//novel01.txt"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(PartFileName(c.source, c.folder, c.number).string(), c.part);
  }
}

TEST(SizeSplit, ChunkEndingInAnOddRunOfLeadBytesLosesItsLastByte) {
  const std::pair<std::string_view, size_t> cases[] = {
      {"\x41\xD6", 1},
      {"\x41\xD6\xD0", 3},
      {"\x41\xD6\xD0\xCE", 3},
      {"\xD6\xD0", 2},      // all lead-capable, even
      {"\xD6\xD0\xCE", 2},  // all lead-capable, odd
      {"\xD6", 1},          // a single byte is never shortened
      {"\x41\x42", 2},
      {"\xD6\x41", 2},  // last byte not lead-capable
      {"\xD6\xFF", 2},  // 0xFF leads nothing
      {"\xD6\x80", 2},
      {"\xD6\xD0\xFF\xD6", 3},  // the run stops at 0xFF
      {"\xD6\xD0\x81\xFE", 4},
      {"ab\xB5\xDA\xD5\xC2\xB5", 6},  // a character split across the cut
  };
  for (const auto& [chunk, length] : cases) {
    EXPECT_EQ(PartLength(chunk), length) << testing::PrintToString(chunk);
  }
}

TEST(SizeSplit, CutsIntoNumberedPartsThatJoinToTheSource) {
  const struct {
    std::string source;
    std::uint64_t partSize;
    std::vector<size_t> sizes;
  } cases[] = {
      {std::string(4097, 'a'), 2048, {2048, 2048, 1}},
      {std::string(4096, 'a'), 4096, {4096}},  // part size equal to the file: one part
      {"abcd", 1, {1, 1, 1, 1}},
      // The held-back lead byte opens the next part; from the last chunk it is a part.
      {"a\xD6\xD0\xCE"
       "bcd\xB5",
       4,
       {3, 4, 1}},
      {"abc\xD6\xD0", 4, {3, 2}},
      {"\xD6\xD0\xCE\xC4\xB5", 3, {2, 2, 1}},
  };
  for (const auto& c : cases) {
    TempDir dir;
    fs::create_directory(dir / "out");
    const fs::path source = dir.Write("novel.txt", c.source);
    const Status status = SplitFile(source, c.partSize, dir / "out").status;
    EXPECT_TRUE(status.ok()) << status.Message();
    EXPECT_EQ(Sizes(dir / "out"), c.sizes) << c.partSize;
    std::string joined;
    for (const auto& [name, bytes] : Parts(dir / "out")) joined += bytes;
    EXPECT_EQ(joined, c.source);
  }
}

TEST(SizeSplit, NamesMoreThanNinetyNineParts) {
  TempDir dir;
  fs::create_directory(dir / "out");
  dir.Write("out/a120.txt", "old");  // an existing part is replaced
  const Status status = SplitFile(dir.Write("a.txt", std::string(120, 'x')), 1, dir / "out").status;
  ASSERT_TRUE(status.ok()) << status.Message();
  const auto parts = Parts(dir / "out");
  ASSERT_EQ(parts.size(), 120u);
  EXPECT_EQ(parts.front().first, "a01.txt");
  EXPECT_TRUE(fs::exists(dir / "out" / "a99.txt"));
  EXPECT_TRUE(fs::exists(dir / "out" / "a100.txt"));
  EXPECT_EQ(ReadBytes(dir / "out" / "a120.txt"), "x");
  EXPECT_FALSE(fs::exists(dir / "out" / "a121.txt"));
}

TEST(SizeSplit, RefusesWithTheReasonAndWritesNothing) {
  TempDir dir;
  fs::create_directory(dir / "out");
  const fs::path text = dir.Write("a.txt", std::string(100, 'a'));
  const fs::path empty = dir.Write("empty.txt", "");
  const struct {
    fs::path source;
    std::uint64_t partSize;
    std::string reason;
  } cases[] = {
      {dir / "missing.txt", 10, "文件不存在："},
      {dir / "out", 10, "文件不存在："},  // a folder is not a file
      {text, 0, "分割大小无效："},
      {text, 101, "分割大小大于文件大小,不能分割："},
      {empty, 1, "分割大小大于文件大小,不能分割："},
  };
  for (const auto& c : cases) {
    const Status status = SplitFile(c.source, c.partSize, dir / "out").status;
    ASSERT_EQ(status.action(), Status::Action::Check) << c.source;
    EXPECT_EQ(status.file(), c.source);
    EXPECT_EQ(status.Message(), c.reason + c.source.string());
  }
  EXPECT_TRUE(fs::is_empty(dir / "out"));
}

TEST(SizeSplit, RefusesSourcesOfFourGibibytesWithoutReadingThem) {
  TempDir dir;
  fs::create_directory(dir / "out");
  const fs::path big = dir / "big.txt";
  std::error_code error;
  fs::resize_file(dir.Write("big.txt", ""), qinghe::kMaxSplitSource, error);  // sparse
  if (error) GTEST_SKIP() << "no sparse file of 4 GiB here: " << error.message();
  const Status status = SplitFile(big, 5 << 20, dir / "out").status;
  EXPECT_EQ(status.action(), Status::Action::Check);
  EXPECT_EQ(status.Message(), "文件太大(>4GB)：" + big.string());
  EXPECT_TRUE(fs::is_empty(dir / "out"));
}

TEST(SizeSplit, PartThatCannotBeWrittenStopsTheCut) {
  TempDir dir;
  const fs::path source = dir.Write("a.txt", "abcdef");
  // No folder: the first part fails and nothing is written.
  Status status = SplitFile(source, 2, dir / "missing").status;
  EXPECT_EQ(status.action(), Status::Action::Write);
  EXPECT_EQ(status.file(), dir / "missing" / "a01.txt");
  EXPECT_EQ(status.error(), ENOENT);
  EXPECT_FALSE(fs::exists(dir / "missing"));

  // A folder in the place of the second part: the first part stays.
  fs::create_directories(dir / "out" / "a02.txt");
  const qinghe::SplitResult second = SplitFile(source, 2, dir / "out");
  EXPECT_EQ(second.partsWritten, 1);
  status = second.status;
  EXPECT_EQ(status.action(), Status::Action::Write);
  EXPECT_EQ(status.file(), dir / "out" / "a02.txt");
  EXPECT_EQ(status.error(), EISDIR);
  EXPECT_NE(status.Message().find("a02.txt"), std::string::npos);
  EXPECT_EQ(ReadBytes(dir / "out" / "a01.txt"), "ab");
  EXPECT_FALSE(fs::exists(dir / "out" / "a03.txt"));
}

// A part that fails while it is written (here: beyond the largest file the process may write)
// is removed, not left half written; the parts before it stay.
TEST(SizeSplit, PartThatFailsWhileWrittenIsRemoved) {
  TempDir dir;
  fs::create_directory(dir / "out");
  // The first part ends a byte early, before the character its chunk would cut: the second,
  // a byte longer, is the first to pass the limit.
  const std::string text = std::string(3999, 'a') + "\xB5\xDA" + std::string(5000, 'b');
  const fs::path source = dir.Write("f.txt", text);
  rlimit saved{};
  ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &saved), 0);
  const rlimit limited{3999, saved.rlim_max};
  ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &limited), 0);
  const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);  // the write fails instead
  const qinghe::SplitResult result = SplitFile(source, 4000, dir / "out");
  std::signal(SIGXFSZ, oldHandler);
  ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &saved), 0);
  EXPECT_EQ(result.status.action(), Status::Action::Write);
  EXPECT_EQ(result.status.error(), EFBIG);
  EXPECT_EQ(result.status.file(), dir / "out" / "f02.txt");
  EXPECT_EQ(result.partsWritten, 1);
  EXPECT_EQ(Parts(dir / "out"),
            (std::vector<std::pair<std::string, std::string>>{{"f01.txt", text.substr(0, 3999)}}));
}

namespace {

// The parts the rule gives when it reads each whole chunk: the cut as it always was.
std::vector<std::string> PartsByWholeChunks(const std::string& text, size_t partSize,
                                            size_t (*rule)(std::string_view) = PartLength) {
  std::vector<std::string> parts;
  for (size_t done = 0; done < text.size();) {
    const std::string_view chunk =
        std::string_view(text).substr(done, std::min(partSize, text.size() - done));
    const size_t length = rule(chunk);
    parts.emplace_back(chunk.substr(0, length));
    done += length;
  }
  return parts;
}

std::vector<std::string> PartContents(const fs::path& folder) {
  std::vector<std::string> contents;
  for (const auto& [name, bytes] : Parts(folder)) contents.push_back(bytes);
  return contents;
}

}  // namespace

// The cut reads only the bytes before each cut point, more when they do not tell (a run of
// lead bytes longer than what it read first): the parts are those of the whole-chunk rule.
TEST(SizeSplit, PartsAreThoseOfTheWholeChunkRule) {
  // GBK-like bytes with long runs of lead-capable bytes, and no digits (which could make it
  // look like GB18030).
  std::string text;
  unsigned seed = 7;
  auto next = [&] { return seed = seed * 1103515245 + 12345, (seed >> 16) & 0x7FFF; };
  while (text.size() < 60000) {
    const unsigned kind = next() % 10;
    const size_t run = kind == 0 ? 5000 + next() % 9000 : 1 + next() % 40;
    for (size_t i = 0; i < run; ++i) {
      text +=
          kind < 3 ? static_cast<char>('A' + next() % 26) : static_cast<char>(0x81 + next() % 0x7E);
    }
    text += '\n';
  }
  for (const size_t partSize : {size_t{777}, size_t{4097}, size_t{9001}, size_t{20000}}) {
    TempDir dir;
    fs::create_directory(dir / "out");
    const fs::path source = dir.Write("g.txt", text);
    const qinghe::SplitResult result = SplitFile(source, partSize, dir / "out");
    ASSERT_TRUE(result.status.ok()) << result.status.Message();
    const std::vector<std::string> expected = PartsByWholeChunks(text, partSize);
    EXPECT_EQ(result.partsWritten, static_cast<std::int64_t>(expected.size()));
    for (size_t i = 0; i < expected.size(); ++i) {
      ASSERT_EQ(ReadBytes(PartFileName(source, dir / "out", static_cast<std::int64_t>(i + 1))),
                expected[i])
          << partSize << " part " << i + 1;
    }
  }
}

// A UTF-8 or GB18030 novel is cut between characters, by its own rule; the parts put
// together give the novel back.
TEST(SizeSplit, UnicodeNovelsAreCutBetweenCharacters) {
  std::string utf8, gb18030;
  for (int i = 0; i < 12; ++i) {
    utf8 += "第" + std::to_string(i) + "章 青禾\xF0\x9F\x98\x80 é\r\n";  // 3, 4 and 2 bytes
    gb18030 += "\xB5\xDA" + std::to_string(i % 7) + "\x81\x30\x89\x38\xD5\xC2\x95\x32\x82\x36\r\n";
  }
  auto utf8Whole = [](const std::string& part) {
    const auto* p = reinterpret_cast<const unsigned char*>(part.data());
    for (size_t i = 0; i < part.size();) {
      const auto next = qinghe::utf8::NextCharacter(p + i, part.size() - i);
      if (next.step != qinghe::utf8::Step::Character) return false;
      i += next.length;
    }
    return true;
  };
  auto gb18030Whole = [](const std::string& part) {
    const auto* p = reinterpret_cast<const unsigned char*>(part.data());
    for (size_t i = 0; i < part.size();) {
      const size_t length = qinghe::gb18030::CharacterLength(p + i, part.size() - i);
      if (length == 0 || (length == 1 && p[i] >= 0x80)) return false;
      i += length;
    }
    return true;
  };
  const struct {
    const char* name;
    std::string text;
    std::function<bool(const std::string&)> whole;
  } novels[] = {{"utf8.txt", utf8, utf8Whole},
                {"bom.txt", "\xEF\xBB\xBF" + utf8, utf8Whole},
                {"gb18030.txt", gb18030, gb18030Whole}};
  for (const auto& novel : novels) {
    for (const size_t partSize : {size_t{4}, size_t{5}, size_t{6}, size_t{7}, size_t{100}}) {
      TempDir dir;
      fs::create_directory(dir / "out");
      const fs::path source = dir.Write(novel.name, novel.text);
      const qinghe::SplitResult result = SplitFile(source, partSize, dir / "out");
      ASSERT_TRUE(result.status.ok()) << result.status.Message();
      std::string joined;
      for (std::int64_t n = 1; n <= result.partsWritten; ++n) {
        const std::string part = ReadBytes(PartFileName(source, dir / "out", n));
        EXPECT_TRUE(novel.whole(part)) << novel.name << " " << partSize << " part " << n;
        joined += part;
      }
      EXPECT_EQ(joined, novel.text) << novel.name << " " << partSize;
    }
  }
}

TEST(SizeSplit, Utf16IsRefusedWithAHintToConvert) {
  for (const std::string mark : {"\xFF\xFE", "\xFE\xFF"}) {
    TempDir dir;
    fs::create_directory(dir / "out");
    const fs::path source = dir.Write("w.txt", mark + std::string(5000, 'a'));
    const qinghe::SplitResult result = SplitFile(source, 2048, dir / "out");
    EXPECT_EQ(result.status.Message(), qinghe::messages::kUtf16ConvertFirst);
    EXPECT_EQ(result.status.file(), source);
    EXPECT_EQ(qinghe::CheckSplitSource(source).Message(), result.status.Message());
    EXPECT_TRUE(fs::is_empty(dir / "out"));
  }
}

// What a source or a part's name stands for is checked: nothing but a regular file is read or
// written, and no part is written over the source, whatever link leads to it.
TEST(SizeSplit, SourcesAndPartsThatAreNoRegularFileAreRefused) {
  const std::string text(6000, 's');
  struct Case {
    const char* what;
    std::function<void(const TempDir&)> prepare;
    const char* source;    // in the folder
    std::string message;   // with {} for the path the message names
    const char* named;     // that path, in the folder
    std::int64_t written;  // parts written before the refusal
  };
  const Case cases[] = {
      {"source fifo", [](const TempDir& d) { ::mkfifo((d / "f.txt").c_str(), 0600); }, "f.txt",
       "无法读取文件：{}\n不是普通文件", "f.txt", 0},
      {"source device link", [](const TempDir& d) { fs::create_symlink("/dev/zero", d / "z.txt"); },
       "z.txt", "无法读取文件：{}\n不是普通文件", "z.txt", 0},
      {"part fifo", [](const TempDir& d) { ::mkfifo((d / "out/s02.txt").c_str(), 0600); }, "s.txt",
       "无法写入文件：{}\n不是普通文件", "out/s02.txt", 1},
      {"part device link",
       [](const TempDir& d) { fs::create_symlink("/dev/null", d / "out/s02.txt"); }, "s.txt",
       "无法写入文件：{}\n不是普通文件", "out/s02.txt", 1},
      {"part symbolic link to the source",
       [](const TempDir& d) { fs::create_symlink("../s.txt", d / "out/s03.txt"); }, "s.txt",
       "分割后的文件会覆盖原文件，不能分割：{}", "out/s03.txt", 0},
      {"part hard link to the source",
       [](const TempDir& d) { fs::create_hard_link(d / "s.txt", d / "out/s01.txt"); }, "s.txt",
       "分割后的文件会覆盖原文件，不能分割：{}", "out/s01.txt", 0},
  };
  for (const Case& c : cases) {
    TempDir dir;
    fs::create_directory(dir / "out");
    dir.Write("s.txt", text);
    c.prepare(dir);
    const qinghe::SplitResult result = SplitFile(dir / c.source, 2048, dir / "out");
    std::string message = c.message;
    message.replace(message.find("{}"), 2, (dir.path().string() + "/" + c.named));
    EXPECT_EQ(result.status.Message(), message) << c.what;
    EXPECT_EQ(result.partsWritten, c.written) << c.what;
    EXPECT_EQ(ReadBytes(dir / "s.txt"), text) << c.what;
  }
}

TEST(SizeSplit, ReportsProgressAndStopsKeepingTheWholeParts) {
  TempDir dir;
  fs::create_directory(dir / "out");
  const fs::path source = dir.Write("p.txt", std::string(10000, 'p'));
  std::vector<std::uint64_t> reported;
  qinghe::SplitResult result = SplitFile(source, 4000, dir / "out", [&](auto done, auto total) {
    EXPECT_EQ(total, 10000u);
    reported.push_back(done);
    return true;
  });
  ASSERT_TRUE(result.status.ok());
  EXPECT_EQ(reported, (std::vector<std::uint64_t>{4000, 8000, 10000}));

  // Stopped after the first part: it stays, the rest is not written.
  fs::remove_all(dir / "out");
  fs::create_directory(dir / "out");
  result = SplitFile(source, 4000, dir / "out", [](auto done, auto) { return done < 4000; });
  EXPECT_TRUE(result.status.stopped());
  EXPECT_EQ(result.partsWritten, 1);
  EXPECT_EQ(Sizes(dir / "out"), std::vector<size_t>{4000});

  // Stopped inside a part bigger than one copy step: that part goes.
  const fs::path big = dir.Write("big.txt", std::string(40 << 20, 'b'));
  result = SplitFile(big, 30 << 20, dir / "out", [](auto, auto) { return false; });
  EXPECT_TRUE(result.status.stopped());
  EXPECT_EQ(result.partsWritten, 0);
  EXPECT_FALSE(fs::exists(dir / "out" / "big01.txt"));
}

// Another program cuts the source short while it is split: the split says so, and keeps the
// parts that were whole before.
TEST(SizeSplit, SourceThatShrinksMeanwhileIsReportedAsChanged) {
  TempDir dir;
  fs::create_directory(dir / "out");
  const fs::path source = dir.Write("p.txt", std::string(10000, 'p'));
  const qinghe::SplitResult result = SplitFile(source, 4000, dir / "out", [&](auto, auto) {
    fs::resize_file(source, 5000);
    return true;
  });
  EXPECT_EQ(result.status.Message(),
            "无法读取文件：" + source.string() + "\n读取时文件被其他程序改动了");
  EXPECT_EQ(result.partsWritten, 1);
  EXPECT_EQ(Sizes(dir / "out"), std::vector<size_t>{4000});
}
// Between file systems the kernel may not copy: the parts are read and written instead.
TEST(SizeSplit, CopiesBetweenFileSystems) {
  TempDir dir;
  const fs::path shm = "/dev/shm";
  struct stat here {
  }, there{};
  if (::stat(dir.path().c_str(), &here) != 0 || ::stat(shm.c_str(), &there) != 0 ||
      here.st_dev == there.st_dev || ::access(shm.c_str(), W_OK) != 0) {
    GTEST_SKIP() << "no second file system at hand";
  }
  std::string text;
  for (int i = 0; i < 200000; ++i) text += "\xB5\xDA" + std::to_string(i % 10) + "\n";
  const fs::path source = shm / ("qinghe-split-test-" + std::to_string(::getpid()) + ".txt");
  { std::ofstream(source, std::ios::binary) << text; }
  fs::create_directory(dir / "out");
  const qinghe::SplitResult result = SplitFile(source, 100000, dir / "out");
  fs::remove(source);
  ASSERT_TRUE(result.status.ok()) << result.status.Message();
  EXPECT_EQ(PartContents(dir / "out"), PartsByWholeChunks(text, 100000));
}

namespace {

// size bytes of GBK-like text: short lines of letters between runs, some of them long, of bytes
// that could each lead a double-byte character, so that many chunks end inside a character or
// in an odd run, and some cut points need more than the first bytes read before them.
std::string GbkLikeText(size_t size) {
  std::string text;
  text.reserve(size + 20000);
  unsigned seed = 11;
  auto next = [&] { return seed = seed * 1103515245 + 12345, (seed >> 16) & 0x7FFF; };
  while (text.size() < size) {
    const unsigned kind = next() % 10;
    const size_t run = kind == 0 ? 5000 + next() % 9000 : 1 + next() % 40;
    for (size_t i = 0; i < run; ++i) {
      text += kind == 1 || kind == 2 ? static_cast<char>('A' + next() % 26)
                                     : static_cast<char>(0x81 + next() % 0x7E);
    }
    text += '\n';
  }
  text.resize(size);
  return text;
}

std::string Utf8Text(size_t size) {
  std::string text;
  text.reserve(size + 64);
  for (int i = 0; text.size() < size; ++i) {
    text += "第" + std::to_string(i) + "章 青禾\xF0\x9F\x98\x80 é\r\n";  // 3, 4 and 2 bytes
  }
  text.resize(size);
  return text;
}

// Checks that folder holds exactly the first count parts of expected, and nothing else but
// what is named in others.
void ExpectFirstParts(const fs::path& source, const fs::path& folder,
                      const std::vector<std::string>& expected, std::int64_t count,
                      const std::vector<std::string>& others = {}) {
  std::vector<std::string> names = others;
  for (std::int64_t n = 1; n <= count; ++n) {
    const fs::path part = PartFileName(source, folder, n);
    names.push_back(part.filename().string());
    EXPECT_TRUE(ReadBytes(part) == expected[static_cast<size_t>(n - 1)]) << part;
  }
  std::sort(names.begin(), names.end());
  std::vector<std::string> found;
  for (const auto& entry : fs::directory_iterator(folder)) {
    found.push_back(entry.path().filename().string());
  }
  std::sort(found.begin(), found.end());
  EXPECT_EQ(found, names);
}

constexpr size_t kLaneSource = qinghe::kLaneSplitMinSource + 12345;

}  // namespace

// A source big enough is copied by several lanes at once: the parts are still those the serial
// cut gives, each ending where its encoding's rule says, named in order.
TEST(SizeSplit, LanesWriteThePartsOfTheSerialCut) {
  const std::string gbk = GbkLikeText(kLaneSource);
  const std::string utf8 = Utf8Text(kLaneSource);
  const struct {
    const char* name;
    const std::string& text;
    size_t partSize;
    size_t (*rule)(std::string_view);
  } cases[] = {
      {"g.txt", gbk, (1 << 20) + 1, PartLength},
      {"g.txt", gbk, (3 << 20) - 1, PartLength},
      {"g.txt", gbk, 5000 << 10, PartLength},
      {"u.txt", utf8, (1 << 20) + 1, qinghe::Utf8PartLength},
      {"u.txt", utf8, 4 << 20, qinghe::Utf8PartLength},
  };
  for (const auto& c : cases) {
    TempDir dir;
    fs::create_directory(dir / "out");
    const fs::path source = dir.Write(c.name, c.text);
    const qinghe::SplitResult result = SplitFile(source, c.partSize, dir / "out");
    ASSERT_TRUE(result.status.ok()) << result.status.Message();
    const std::vector<std::string> expected = PartsByWholeChunks(c.text, c.partSize, c.rule);
    ASSERT_GE(expected.size(), qinghe::kLaneSplitMinParts);
    // Some part ends early, inside a character of its chunk.
    EXPECT_TRUE(std::any_of(expected.begin(), expected.end() - 1,
                            [&](const std::string& part) { return part.size() < c.partSize; }))
        << c.name << " " << c.partSize;
    EXPECT_EQ(result.partsWritten, static_cast<std::int64_t>(expected.size()));
    ExpectFirstParts(source, dir / "out", expected, result.partsWritten);
  }
}

// A part in the middle that cannot be written fails the cut with its reason, whatever the
// other lanes were doing: the parts before it stay, none after it, and what stood in its
// place is left alone.
TEST(SizeSplit, LanesStopAtAMiddlePartThatCannotBeWritten) {
  const std::string text = GbkLikeText(kLaneSource);
  constexpr size_t kPartSize = 1 << 20;
  const std::vector<std::string> expected = PartsByWholeChunks(text, kPartSize);
  ASSERT_GT(expected.size(), 8u);
  const struct {
    const char* what;
    std::function<void(const fs::path&)> block;  // given the part's path
    std::string reason;                          // after the part's name in the message
  } cases[] = {
      {"folder", [](const fs::path& part) { fs::create_directory(part); }, std::strerror(EISDIR)},
      {"fifo", [](const fs::path& part) { ::mkfifo(part.c_str(), 0600); }, "不是普通文件"},
      {"link into no folder",
       [](const fs::path& part) { fs::create_symlink("missing/part.txt", part); },
       std::strerror(ENOENT)},
  };
  for (const std::int64_t blocked : {std::int64_t{2}, std::int64_t{6}}) {
    for (const auto& c : cases) {
      TempDir dir;
      fs::create_directory(dir / "out");
      const fs::path source = dir.Write("g.txt", text);
      const fs::path part = PartFileName(source, dir / "out", blocked);
      c.block(part);
      const qinghe::SplitResult result = SplitFile(source, kPartSize, dir / "out");
      EXPECT_EQ(result.status.file(), part) << c.what;
      EXPECT_EQ(result.status.Message(), "无法写入文件：" + part.string() + "\n" + c.reason);
      EXPECT_EQ(result.partsWritten, blocked - 1) << c.what;
      ExpectFirstParts(source, dir / "out", expected, blocked - 1, {part.filename().string()});
      EXPECT_TRUE(fs::exists(fs::symlink_status(part))) << c.what;
      EXPECT_EQ(ReadBytes(source), text);
    }
  }
}

// A stop asked through progress stops every lane: the folder holds whole parts 1..k and
// nothing else. Progress is never called by two lanes at once and never goes back.
TEST(SizeSplit, LanesStopLeavingWholeParts) {
  const std::string small = GbkLikeText(kLaneSource);
  const std::string big = GbkLikeText(4 * (17 << 20) + 99);  // parts of several copy steps
  const struct {
    const std::string& text;
    size_t partSize;
    std::uint64_t stopAt;  // progress says stop from this many bytes on
  } cases[] = {
      {small, 1 << 20, 0},  // at the first call
      {small, 1 << 20, 5 << 20},
      {big, 17 << 20, 20 << 20},  // inside the parts under way
  };
  for (const auto& c : cases) {
    TempDir dir;
    fs::create_directory(dir / "out");
    const fs::path source = dir.Write("s.txt", c.text);
    std::atomic<int> inside{0};
    std::uint64_t last = 0;
    bool overlapped = false, backwards = false, beyond = false;
    const qinghe::SplitResult result =
        SplitFile(source, c.partSize, dir / "out", [&](std::uint64_t done, std::uint64_t total) {
          overlapped |= ++inside > 1;
          backwards |= done < last;
          beyond |= done > total || total != c.text.size();
          last = done;
          std::this_thread::yield();  // widen the window another lane could enter
          --inside;
          return done < c.stopAt;
        });
    EXPECT_FALSE(overlapped);
    EXPECT_FALSE(backwards);
    EXPECT_FALSE(beyond);
    EXPECT_TRUE(result.status.stopped()) << c.stopAt << ": " << result.status.Message();
    const std::vector<std::string> expected = PartsByWholeChunks(c.text, c.partSize);
    EXPECT_LT(result.partsWritten, static_cast<std::int64_t>(expected.size()));
    ExpectFirstParts(source, dir / "out", expected, result.partsWritten);
  }
}
