/*
 * Checks that recorded font answers are reused by later runs, dropped when something they rest on
 * has changed, and made again when the record file is damaged. The fixture's tests put the cache
 * in front of a resolver that answers from a table and counts its calls, so a count of 0 shows
 * that the record gave the answer. A run is a new cache object over the same temporary directory,
 * so answers pass between runs only through the record file. Other tests write and parse record
 * text in memory, start a probe program against the installed fonts, and derive the cache
 * directory from the environment.
 */
#include "kt/graphics/FontResolutionCache.h"
#include "kt/graphics/FontRecord.h"
#include "support/ScopedEnv.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>

namespace kt {
namespace {

namespace fs = std::filesystem;
using testing_support::ScopedEnv;

// Reads in binary so that records can be compared byte for byte; a file that cannot be opened
// reads as an empty string.
std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// The stream is a temporary, closed at the end of the statement, so the bytes are in the file
// before the caller goes on.
void WriteFile(const fs::path& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

// Sets the access and modification times alike. A failed assertion here ends only this helper, not
// the test that called it.
void SetTime(const fs::path& path, int64_t seconds, long nanoseconds) {
    const timespec times[2] = {{time_t(seconds), nanoseconds}, {time_t(seconds), nanoseconds}};
    ASSERT_EQ(utimensat(AT_FDCWD, path.c_str(), times, 0), 0) << path;
}

// Answers from a table, counting the questions, with the paths a test can change.
class TableResolver : public TFontResolver {
public:
    std::vector<std::string> context{"table 1"};
    std::string program = "test";
    std::vector<std::string> watched;
    // Keyed by family alone: the two flags of a request make no difference to the answer.
    std::map<std::string, TFontMatch> answers;
    // Belongs to this object, so a copy counts its own calls on from the number it was copied
    // with.
    int resolves = 0;

    std::vector<std::string> Context() const override { return context; }
    std::string Program() const override { return program; }
    TFontMatch Resolve(const TFontRequest& request) override {
        ++resolves;
        auto it = answers.find(request.Family);
        return it == answers.end() ? TFontMatch{} : it->second;
    }
    std::vector<std::string> WatchedPaths() override { return watched; }
};

// A configuration file and directory, a font directory with two fonts, a path that does not
// exist yet, and the cache directory.
class FontResolutionCacheTest : public ::testing::Test {
protected:
    // Also called directly by tests that need a fresh tree for each case. It resets the watched
    // paths and the answers but leaves the resolver's context as the test last set it.
    void SetUp() override {
        std::string name = (fs::temp_directory_path() / "kt-font-cache-XXXXXX").string();
        // mkdtemp replaces the X's in the buffer itself, so the root can be taken from name only
        // afterwards.
        ASSERT_NE(mkdtemp(name.data()), nullptr);
        m_root = name;
        fs::create_directories(m_root / "conf");
        fs::create_directories(m_root / "fonts");
        WriteFile(m_root / "conf/fonts.conf", "<fontconfig/>");
        WriteFile(m_root / "fonts/a.ttf", "font a");
        WriteFile(m_root / "fonts/b.ttc", "font b");
        // The font files are not listed themselves, only their directory, so a change inside a.ttf
        // has to be noticed through the answer that names it.
        m_resolver.watched = {Path("conf"), Path("conf/fonts.conf"), Path("fonts"),
                              Path("missing")};
        m_resolver.answers = {{"A", {Path("fonts/a.ttf"), 0}}, {"B", {Path("fonts/b.ttc"), 2}}};
    }
    void TearDown() override { fs::remove_all(m_root); }

    std::string Path(const std::string& relative) const { return (m_root / relative).string(); }
    std::string CacheDir() const { return Path("cache"); }
    std::string RecordFile() const { return Path("cache/fonts"); }

    // Resolves `family` as a new run of the program would; gives how often the resolver was
    // asked, and checks the answer.
    int Run(const std::string& family = "A", const std::string& program = "test") {
        // A copy, so that the count starts at 0: m_resolver itself is never handed to a cache.
        TableResolver resolver = m_resolver;
        resolver.program = program;
        TFontResolutionCache cache(CacheDir(), resolver);
        TFontMatch match = cache.Resolve({family, false, false});
        auto it = m_resolver.answers.find(family);
        // Compares with the table as it is now, so an outdated answer from the record fails here
        // even when the count is as expected.
        EXPECT_EQ(match, it == m_resolver.answers.end() ? TFontMatch{} : it->second) << family;
        return resolver.resolves;
    }

    fs::path m_root;
    TableResolver m_resolver;
};

TEST_F(FontResolutionCacheTest, ALaterRunIsAnsweredFromTheRecord) {
    EXPECT_EQ(Run("A"), 1);
    EXPECT_EQ(Run("A"), 0);
    EXPECT_EQ(Run("B"), 1);
    EXPECT_EQ(Run("Unknown"), 1); // no match is an answer too
    // Counts cannot be negative, so a sum of 0 means that none of the three runs asked.
    EXPECT_EQ(Run("A") + Run("B") + Run("Unknown"), 0);
    // fontconfig's rules may test the program's name: each program has its own answers.
    EXPECT_EQ(Run("A", "other"), 1);
    EXPECT_EQ(Run("A", "other") + Run("A", "test"), 0);
}

TEST_F(FontResolutionCacheTest, ProgramsRunningAtOnceKeepEachOthersAnswers) {
    TableResolver first = m_resolver, second = m_resolver;
    TFontResolutionCache one(CacheDir(), first), two(CacheDir(), second);
    // Makes the first cache read the record and add this answer while A and B are still unknown to
    // it.
    one.Resolve({"Unknown", false, false});
    two.Resolve({"Unknown", false, false}); // both have read the record now
    one.Resolve({"A", false, false});
    // The second cache read the record before A was added. Writing back only what it holds in
    // memory would lose A, so it has to merge with the file as it stands now.
    two.Resolve({"B", false, false}); // adds to what the first wrote meanwhile
    // Only B was asked: the answer for Unknown came from the record that the first cache had
    // written.
    EXPECT_EQ(second.resolves, 1);
    EXPECT_EQ(Run("A") + Run("B") + Run("Unknown"), 0);
}

TEST_F(FontResolutionCacheTest, ARecordStaysWithinItsLimits) {
    // A name no record can hold (a hostile form's) is answered, and the others still kept.
    const std::string huge(TFontRecord::MaxString + 1, 'x');
    // Both families are asked the first time. On the next line only the huge one is asked again,
    // which shows that failing to keep it did not spoil the record for A.
    EXPECT_EQ(Run(huge) + Run("A"), 2);
    EXPECT_EQ(Run(huge) + Run("A"), 1);
    // A full record starts again rather than stop taking answers.
    std::optional<TFontRecord> full = ParseFontRecord(ReadFile(RecordFile()));
    ASSERT_TRUE(full);
    // Fills the record to exactly its limit. It holds one font, A, so the loop adds MaxFonts - 1
    // more, with distinct numbers as families and under another program's name so that they cannot
    // meet the entries of "test".
    for (size_t i = full->Fonts.size(); i < TFontRecord::MaxFonts; ++i)
        full->Fonts[{"other", {std::to_string(i), false, false}}] = {};
    // Writing must succeed here, as value() throws otherwise: a record at the limit is still a
    // valid one.
    WriteFile(RecordFile(), FormatFontRecord(*full).value());
    EXPECT_EQ(Run("B"), 1);
    EXPECT_EQ(Run("B"), 0);
}

TEST_F(FontResolutionCacheTest, AnyChangeOfWhatTheAnswersDependOnDropsTheRecord) {
    // Each change is a function because it has to run after the case's own tree and record have
    // been made.
    const struct {
        const char* change;
        std::function<void()> make;
    } cases[] = {
        {"a watched directory's time", [this] { SetTime(Path("fonts"), 1'000'000'000, 5); }},
        {"a configuration file's time, by a nanosecond",
         [this] {
             struct stat info;
             ASSERT_EQ(stat(Path("conf/fonts.conf").c_str(), &info), 0);
             // Adds one nanosecond to the time the file has now. The remainder keeps the value in
             // the range utimensat takes: 999,999,999 becomes 0, which still differs.
             SetTime(Path("conf/fonts.conf"), info.st_mtim.tv_sec,
                     (info.st_mtim.tv_nsec + 1) % 1'000'000'000);
         }},
        {"a font file's size, its time kept",
         [this] {
             struct stat info;
             ASSERT_EQ(stat(Path("fonts/a.ttf").c_str(), &info), 0);
             // Grows the file from 6 to 14 bytes. The old modification time is then put back, so
             // that a comparison of times alone would miss the change.
             WriteFile(Path("fonts/a.ttf"), "font a, longer");
             SetTime(Path("fonts/a.ttf"), info.st_mtim.tv_sec, info.st_mtim.tv_nsec);
         }},
        {"a missing path created", [this] { fs::create_directory(Path("missing")); }},
        {"a configuration file removed", [this] { fs::remove(Path("conf/fonts.conf")); }},
        {"the context", [this] { m_resolver.context = {"table 2"}; }},
    };
    for (const auto& [change, make] : cases) {
        SCOPED_TRACE(change);
        // Starts each case from a new directory and no record, so that one case's change cannot
        // cause the next one's miss.
        TearDown();
        SetUp();
        ASSERT_EQ(Run(), 1);
        // Shows that the record was in use before the change; without this, a cache that never
        // kept anything would pass the check after it.
        ASSERT_EQ(Run(), 0);
        make();
        EXPECT_EQ(Run(), 1);
        EXPECT_EQ(Run(), 0) << "the record made again";
    }
}

// A first frame takes the record's answers unchecked; the check after it asks again what an
// out-of-date record answered, tells whether an answer changed, and records the new ones.
TEST_F(FontResolutionCacheTest, ADeferredCheckAsksAgainWhatAStaleRecordAnswered) {
    // stale says whether the record no longer matches the files, differs whether the answer it
    // gave has changed as well. The second case has the first without the second: asked again, but
    // with nothing to report.
    const struct {
        const char* change;
        std::function<void()> make;
        bool stale, differs;
    } cases[] = {
        {"nothing", [] {}, false, false},
        {"a watched directory's time, the answer the same",
         [this] { SetTime(Path("fonts"), 1'000'000'000, 5); }, true, false},
        {"a configuration file changed, the answer now another",
         [this] {
             WriteFile(Path("conf/fonts.conf"), "<fontconfig><dir>b</dir></fontconfig>");
             m_resolver.answers["A"] = {Path("fonts/b.ttc"), 1};
         },
         true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.change);
        TearDown();
        SetUp();
        // Taken before the change, since the last case overwrites the table's answer and the
        // deferred cache must still give the old one.
        const TFontMatch before = m_resolver.answers["A"];
        ASSERT_EQ(Run("A"), 1);
        c.make();
        TableResolver resolver = m_resolver;
        TFontResolutionCache cache(CacheDir(), resolver);
        // Has to come before the first Resolve, which would otherwise check the record and ask the
        // resolver at once.
        cache.DeferCheck();
        EXPECT_EQ(cache.Resolve({"A", false, false}), before) << "unchecked, as recorded";
        EXPECT_EQ(resolver.resolves, 0);
        EXPECT_EQ(cache.Check(), c.differs);
        // The check asks once for the one answer given, and not at all when the record still
        // matches.
        EXPECT_EQ(resolver.resolves, c.stale ? 1 : 0);
        // After the check the same cache gives the current answer, and the unchanged count below
        // shows that it did so without asking again.
        EXPECT_EQ(cache.Resolve({"A", false, false}), m_resolver.answers["A"]);
        EXPECT_FALSE(cache.Check()) << "once";
        EXPECT_EQ(resolver.resolves, c.stale ? 1 : 0);
        EXPECT_EQ(Run("A"), 0) << "the record holds again";
    }
    // The answer's own file gone: not given even once, the record checked at once.
    TearDown();
    // Puts back the file and the answer that the last case changed.
    SetUp();
    ASSERT_EQ(Run("A"), 1);
    // Deferring the check does not extend to handing out a file that cannot be opened, so this
    // Resolve must ask the resolver itself.
    fs::remove(Path("fonts/a.ttf"));
    m_resolver.answers["A"] = {Path("fonts/b.ttc"), 1};
    {
        TableResolver resolver = m_resolver;
        TFontResolutionCache cache(CacheDir(), resolver);
        cache.DeferCheck();
        EXPECT_EQ(cache.Resolve({"A", false, false}), m_resolver.answers["A"]);
        EXPECT_EQ(resolver.resolves, 1);
        // The caller already has the current answer and nothing needs to be drawn again, so the
        // check reports no change.
        EXPECT_FALSE(cache.Check()) << "no answer given was out of date";
    }
    // A context of another library version is never taken, checked or not.
    TearDown();
    SetUp();
    ASSERT_EQ(Run("A"), 1);
    // Changed after the record was written, so the context stored in the file no longer equals the
    // resolver's.
    m_resolver.context = {"table 2"};
    TableResolver resolver = m_resolver;
    TFontResolutionCache cache(CacheDir(), resolver);
    cache.DeferCheck();
    cache.Resolve({"A", false, false});
    EXPECT_EQ(resolver.resolves, 1);
    EXPECT_FALSE(cache.Check());
}

TEST_F(FontResolutionCacheTest, AMalformedOrHostileRecordIsIgnoredAndReplaced) {
    ASSERT_EQ(Run(), 1);
    // The files stay the same through all the cases, so each rebuilt record must equal this one
    // byte for byte.
    const std::string good = ReadFile(RecordFile());
    // The path as the record writes it, in quotes. Replacing it changes both the line for the
    // path's state and the line for the answer.
    const std::string font = "\"" + Path("fonts/a.ttf") + "\"";
    // The start of the line for a path that does not exist: its kind, then seconds, nanoseconds
    // and size, all 0.
    const std::string missing = "path - 0 0 0 ";
    auto replaceAll = [](std::string text, const std::string& from, const std::string& to) {
        // Steps over the text just put in. In turning LF into CR LF the new text contains the old,
        // and a search from the same place would never end.
        for (size_t at = 0; (at = text.find(from, at)) != std::string::npos; at += to.size())
            text.replace(at, from.size(), to);
        return text;
    };
    // Replaces the two flags, the face index and the file of the answer's line only. The line for
    // the file's state has its size, 6, before the path and so does not match.
    auto fontLine = [&](const std::string& fields) {
        return replaceAll(good, "0 0 0 " + font, fields);
    };
    std::string manyPaths = "kt-font-record 1\n";
    for (int i = 0; i < 5000; ++i)
        manyPaths += "path - 0 0 0 \"/no/such/" + std::to_string(i) + "\"\n";
    manyPaths += "end\n";

    // Most cases change one thing in the good record. The garbage is given its length, 10, because
    // it contains a NUL, and its literal is split so that the E is not read as part of the
    // hexadecimal escape. The last case cuts off the four bytes of the end line, adds the filler
    // and puts the end back, so that the ending itself is sound.
    const struct {
        const char* what;
        std::string record;
    } cases[] = {
        {"empty", ""},
        {"cut short", good.substr(0, good.size() / 2)},
        {"without its end", replaceAll(good, "end\n", "")},
        {"bytes after its end", good + "x"},
        {"garbage", std::string("\x7f"
                                "ELF\0\x01\xff\xfe\n\n",
                                10)},
        {"another version", replaceAll(good, "kt-font-record 1", "kt-font-record 2")},
        {"lines ending in CR LF", replaceAll(good, "\n", "\r\n")},
        {"a relative font file", replaceAll(good, font, "\"fonts/a.ttf\"")},
        {"a font file that does not exist",
         replaceAll(good, font, "\"" + Path("fonts/gone.ttf") + "\"")},
        {"a directory as font file", fontLine("0 0 0 \"" + Path("fonts") + "\"")},
        {"a huge face index", fontLine("0 0 99999999999999999999 " + font)},
        {"a negative face index", fontLine("0 0 -1 " + font)},
        {"a flag that is not 0 or 1", fontLine("2 0 0 " + font)},
        {"a bad escape", replaceAll(good, "\"test\"", "\"te%G1st\"")},
        {"an escaped NUL", replaceAll(good, "\"test\"", "\"te%00st\"")},
        {"a raw space in a string", replaceAll(good, "\"test\"", "\"te st\"")},
        {"a nanosecond count of a second", replaceAll(good, missing, "path - 0 1000000000 0 ")},
        {"a time beyond 64 bits", replaceAll(good, missing, "path - 99999999999999999999 0 0 ")},
        {"too many paths", manyPaths},
        {"more than a megabyte",
         good.substr(0, good.size() - 4) + std::string(TFontRecord::MaxBytes, '#') + "\nend\n"},
    };
    for (const auto& [what, record] : cases) {
        SCOPED_TRACE(what);
        // Catches a replacement that found nothing to replace, which would test the good record
        // instead of a damaged one.
        ASSERT_NE(record, good);
        WriteFile(RecordFile(), record);
        EXPECT_EQ(Run(), 1);
        EXPECT_EQ(ReadFile(RecordFile()), good) << "replaced by a sound record";
    }

    // Something that is no file at all, which reading must not wait for or follow.
    fs::remove(RecordFile());
    // A plain open of a FIFO for reading waits until someone writes, so a cache that did so would
    // hang here.
    ASSERT_EQ(mkfifo(RecordFile().c_str(), 0600), 0);
    EXPECT_EQ(Run(), 1);
    // Also shows that a regular file took the FIFO's place, as this read would wait otherwise.
    EXPECT_EQ(ReadFile(RecordFile()), good);
}

TEST(FontRecord, StringsOfAnyBytesReadBack) {
    TFontRecord record;
    // Holds an empty string and the characters that could break a line-based format with quotes
    // and percent escapes: space, quote, percent, newline, tab and DEL.
    record.Context = {"LANG=de_DE.UTF-8", "", "a \"quoted\" 100% line\nwith\ttabs\x7f"};
    // A time before 1970 and the largest nanosecond count that is still below a second.
    record.Paths["/with space/and\nnewline"] = {TPathKind::Directory, -5, 999'999'999, 0};
    record.Paths["/usr/share/fonts/Schrift-\xc3\xa4.ttf"] = {TPathKind::File, 1'700'000'000, 1,
                                                             123456};
    // The family contains a literal %20, which must come back as three characters and not as a
    // space. The index, 65537, does not fit in 16 bits.
    record.Fonts[{"prog", {"Family %20 \"x\"", true, false}}] = {"/f.ttc", 65537};
    // Empty strings throughout: an answer of no match for an empty family in a program without a
    // name.
    record.Fonts[{"", {"", false, true}}] = {"", 0};
    std::optional<std::string> text = FormatFontRecord(record);
    ASSERT_TRUE(text);
    std::optional<TFontRecord> back = ParseFontRecord(*text);
    ASSERT_TRUE(back) << *text;
    EXPECT_EQ(back->Context, record.Context);
    EXPECT_EQ(back->Paths, record.Paths);
    EXPECT_EQ(back->Fonts, record.Fonts);

    // What could not be read back is not written.
    record.Paths[std::string(TFontRecord::MaxString + 1, 'x')] = {};
    EXPECT_FALSE(FormatFontRecord(record));
}

// The first frame's read of a record: the context, one program's answers and their files'
// states, as the whole parse gives them; what is wrong in those lines makes nothing of the
// record, what is wrong elsewhere waits for the whole parse.
TEST(FontRecord, TheFirstFramesReadTakesOneProgramsAnswers) {
    TFontRecord record;
    record.Context = {"fontconfig 1", "LANG=C.UTF-8"};
    record.Paths["/etc/fonts"] = {TPathKind::Directory, 10, 0, 4096};
    record.Paths["/fonts/a b.ttf"] = {TPathKind::File, 20, 5, 1000};
    record.Paths["/fonts/c.ttf"] = {TPathKind::File, 30, 6, 2000};
    record.Fonts[{"demo", {"Sans", false, false}}] = {"/fonts/a b.ttf", 0};
    // A recorded no match names no file, so it adds no path to what is read.
    record.Fonts[{"demo", {"Sans", true, false}}] = {"", 0};
    // The program's name begins with "demo", so a reader that compared only the beginning would
    // take this answer too.
    record.Fonts[{"demo 2", {"Serif", false, false}}] = {"/fonts/c.ttf", 1};
    const std::string text = *FormatFontRecord(record);

    std::optional<TFontRecord> answers = ParseFontRecordAnswers(text, "demo");
    ASSERT_TRUE(answers);
    EXPECT_EQ(answers->Context, record.Context);
    // The map is in key order, with the two answers of "demo" before the one of "demo 2".
    const std::map<TFontKey, TFontMatch> demo(record.Fonts.begin(),
                                              std::next(record.Fonts.begin(), 2));
    EXPECT_EQ(answers->Fonts, demo);
    // Only the file that an answer of "demo" names. The directory and the other program's font are
    // left to the whole parse.
    EXPECT_EQ(answers->Paths, (std::map<std::string, TPathState>{
                                  {"/fonts/a b.ttf", record.Paths["/fonts/a b.ttf"]}}));

    auto replaced = [&](const std::string& from, const std::string& to) {
        std::string t = text;
        // Changes the first occurrence. A text that does not occur makes replace throw, so a case
        // cannot pass by changing nothing.
        t.replace(t.find(from), from.size(), to);
        return t;
    };
    // read tells whether the first frame's read still accepts the text; the whole parse must
    // refuse every one of them.
    const struct {
        const char* what;
        std::string text;
        bool read;
    } cases[] = {
        {"another program's answer damaged", replaced("\"Serif\" 0 0 1", "\"Serif\" 0 0 x"), true},
        {"a path no answer names damaged", replaced("d 10 0 4096", "d ten 0 4096"), true},
        {"an answer's path damaged", replaced("f 20 5 1000", "f 20 5 -1"), false},
        {"this program's answer damaged", replaced("\"Sans\" 1 0", "\"Sans\" 2 0"), false},
        {"the context damaged", replaced("\"LANG=C.UTF-8\"", "LANG"), false},
        {"a line of no kind", replaced("end\n", "other\nend\n"), false},
        {"no end", text.substr(0, text.size() - 4), false},
        {"another header", replaced("kt-font-record", "kt-font-recorx"), false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ParseFontRecordAnswers(c.text, "demo").has_value(), c.read) << c.what;
        EXPECT_FALSE(ParseFontRecord(c.text)) << c.what;
    }
}

// Whole programs, which find fonts through TFontFace: a start after the first loads no
// configuration and finds the same files; a user's configuration that appears is read.
TEST(FontResolutionCache, AProgramStartsWithoutFontconfigOnceItsFontsAreRecorded) {
    std::string dir = (fs::temp_directory_path() / "kt-font-probe-XXXXXX").string();
    ASSERT_NE(mkdtemp(dir.data()), nullptr);
    // Runs the probe with cache and configuration directories of its own, so that the user's
    // settings play no part, and returns what it printed. The argument is the value of
    // KT_FONT_CACHE.
    auto start = [&](const char* enabled) {
        std::string command = "env XDG_CACHE_HOME='" + dir + "/cache' XDG_CONFIG_HOME='" + dir +
                              "/config' KT_FONT_CACHE=" + enabled + " " + KT_FONT_PROBE +
                              " Arial 'MS Sans Serif'";
        std::string out;
        if (FILE* pipe = popen(command.c_str(), "r")) {
            char buffer[4096];
            while (size_t n = fread(buffer, 1, sizeof buffer, pipe))
                out.append(buffer, n);
            EXPECT_EQ(pclose(pipe), 0) << command;
        }
        return out;
    };
    // Relies on the Liberation and DejaVu fonts being installed under /usr/share/fonts/truetype.
    auto expect = [](const std::string& out, const char* arial, int loads) {
        EXPECT_NE(out.find("Arial: /usr/share/fonts/truetype/"), std::string::npos) << out;
        EXPECT_NE(out.find(arial), std::string::npos) << out;
        EXPECT_NE(out.find("MS Sans Serif: /usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"),
                  std::string::npos)
            << out;
        EXPECT_NE(out.find("loaded " + std::to_string(loads) + " time"), std::string::npos) << out;
    };
    // The first start loads the configuration and records the answers, the second does without it,
    // and the third loads it again because the cache is switched off.
    expect(start("1"), "/LiberationSans-Regular.ttf", 1);
    expect(start("1"), "/LiberationSans-Regular.ttf", 0);
    expect(start("0"), "/LiberationSans-Regular.ttf", 1);

    // This directory did not exist when the record was made, so its appearance has to count as a
    // change.
    fs::create_directories(dir + "/config/fontconfig");
    // The rule turns Liberation Sans, which Arial has resolved to so far, into DejaVu Serif, so an
    // outdated answer shows in the file name.
    WriteFile(dir + "/config/fontconfig/fonts.conf",
              "<fontconfig><match target=\"pattern\"><test name=\"family\"><string>"
              "Liberation Sans</string></test><edit name=\"family\" mode=\"assign\" "
              "binding=\"strong\"><string>DejaVu Serif</string></edit></match></fontconfig>");
    expect(start("1"), "/DejaVuSerif.ttf", 1);
    expect(start("1"), "/DejaVuSerif.ttf", 0);
    fs::remove_all(dir);
}

TEST(FontResolutionCache, DirectoryFromTheEnvironment) {
    // A null pointer stands for an unset variable and an empty directory for no cache. A relative
    // XDG_CACHE_HOME is passed over for .cache under HOME, a relative HOME gives no directory, and
    // only "0" of the values here turns the cache off.
    const struct {
        const char *cacheHome, *home, *enabled, *directory;
    } cases[] = {
        {"/xdg", "/home/u", nullptr, "/xdg/ktrotaryswitch"},
        {nullptr, "/home/u", nullptr, "/home/u/.cache/ktrotaryswitch"},
        {"relative", "/home/u", nullptr, "/home/u/.cache/ktrotaryswitch"},
        {"", "relative", nullptr, ""},
        {nullptr, nullptr, nullptr, ""},
        {"/xdg", "/home/u", "1", "/xdg/ktrotaryswitch"},
        {"/xdg", "/home/u", "0", ""},
    };
    for (const auto& c : cases) {
        ScopedEnv cacheHome("XDG_CACHE_HOME", c.cacheHome), home("HOME", c.home),
            enabled("KT_FONT_CACHE", c.enabled);
        EXPECT_EQ(TFontResolutionCache::DefaultDirectory(), c.directory)
            << (c.cacheHome ? c.cacheHome : "(unset)") << " " << (c.home ? c.home : "(unset)")
            << " " << (c.enabled ? c.enabled : "(unset)");
    }
}

} // namespace
} // namespace kt
