// Re-importing a map: an existing map is replaced only when asked to, the old map's other files
// go with it, and a failure or a kill at any moment leaves the old map or the new one, whole.
#include "tools/common/mapcommit.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <map>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "platform/base/file.h"
#include "platform/testing/filetesting.h"
#include "tests/support/tempdir.h"
#include "tests/tools/toolsupport.h"

// Drives the map import and the finishing of interrupted replacements on real files in temporary
// folders, and compares whole snapshots of the map before and after. Maps builds the old map and
// the arguments that replace it. A test then runs the import, cuts it short through a write budget
// or a kill, or writes a journal by hand and has FinishPendingCommit act on it. Snapshot and
// Restore depend on FilesOfMap to say which files belong to the map, so the last test pins down
// that naming rule by itself.
extern char** environ;

namespace {

const std::string kProj = "+proj=tmerc +lon_0=10 +lat_0=50 +datum=WGS84 +units=m";

// A road network of `roads` streets of 40 points, at 10 E 50 N.
std::string Streets(int roads, double shift) {
    // Points of a street step by 9 along the first coordinate and zigzag by i % 3 across it;
    // streets lie 50 apart. A different `shift` moves all the points, so the old map (0) and the
    // new one (300) get different bytes in tt0.fil.
    std::vector<std::string> features;
    for (int r = 0; r < roads; ++r) {
        std::vector<std::pair<double, double>> pts;
        for (int i = 0; i < 40; ++i)
            pts.push_back({10 + (i * 9.0 + shift) / 71696.0, 50 + (r * 50.0 + i % 3) / 111229.0});
        features.push_back(LineFeature("Street " + std::to_string(r), pts));
    }
    return FeatureCollection(features);
}

// The files of map `code` in the folder, each with its bytes.
using MapFiles = std::map<std::string, std::string>;
// Two snapshots are equal only if both the set of names and all the bytes agree, so one comparison
// catches a missing, an extra and a changed file. Files that FilesOfMap does not list, such as a
// journal, go unseen here; ExpectNothingLeftOver looks for those.
MapFiles Snapshot(const TempDir& dir, const std::string& code) {
    MapFiles files;
    for (const auto& name : tvx::FilesOfMap(dir.path().string(), code))
        files[name] = ReadText(dir.File(name));
    return files;
}

// Removes before it writes, so that a file the snapshot lacks does not survive from an earlier
// round. Journals and private folders are not files of the map and stay, which means a leftover
// from one round cannot be hidden by the next.
void Restore(const TempDir& dir, const std::string& code, const MapFiles& files) {
    for (const auto& name : tvx::FilesOfMap(dir.path().string(), code))
        std::filesystem::remove(dir.File(name));
    for (const auto& [name, bytes] : files)
        WriteText(dir.File(name), bytes);
}

// Nothing of a replacement is left beside the map: no journal, no private folder.
void ExpectNothingLeftOver(const TempDir& dir) {
    for (const auto& e : std::filesystem::directory_iterator(dir.path())) {
        const std::string name = e.path().filename().string();
        // This pattern matches both the private folder, as in ".tt.tvx-Ab12Cd", and the journal
        // "tt.tvx-commit".
        EXPECT_EQ(name.find(".tvx-"), std::string::npos) << name;
        EXPECT_EQ(name.find("tvx-commit"), std::string::npos) << name;
    }
}

// The map code comes first, as the import expects its words. With `dbs` the same source also fills
// databases 1 and 2; without it the import makes no tt1.fil or tt2.fil, so the old ones have to be
// removed.
std::vector<std::string> ImportArgs(const TempDir& dir, const std::string& source, bool dbs) {
    std::vector<std::string> args{"tt",      "--dir", dir.path().string(), "--proj", kProj,
                                  "--scale", "1",     "--roads",           source,   "--label",
                                  "name"};
    if (dbs) {
        for (const char* db : {"1", "2"}) {
            args.insert(args.end(), {"--db", db, source, "--type", "multi", "--label", "name"});
        }
    }
    return args;
}

// The old map: roads and databases 1 and 2, an address index, an overlay, the scratch file and
// a picture; the new map has roads only, elsewhere.
struct Maps {
    // Declared first, so the folder exists before the constructor body writes into it and is
    // destroyed after the other members.
    TempDir dir;
    MapFiles old_map;
    std::vector<std::string> new_args;
    Maps() {
        WriteText(dir.File("old.geojson"), Streets(12, 0));
        WriteText(dir.File("new.geojson"), Streets(5, 300));
        auto run = RunTool(tvx::RunImport, ImportArgs(dir, dir.File("old.geojson"), true));
        // EXPECT rather than ASSERT: a fatal assertion returns from the function, which GoogleTest
        // does not support in a constructor.
        EXPECT_EQ(run.status, 0) << run.err;
        run = RunTool(tvx::RunIndex, {"tt", "--dir", dir.path().string()});
        EXPECT_EQ(run.status, 0) << run.err;
        for (const char* extra : {"mine.tt", "tt25.fil", "ttmap.bmp"})
            WriteText(dir.File(extra), "old");
        WriteText(dir.File("notes.txt"), "not a file of the map");
        WriteText(dir.File("ttx0.fil"), "another map's");
        // Taken after the index and the extra files are in place, so they count as part of the old
        // map. notes.txt and ttx0.fil are in the folder too but not in the snapshot.
        old_map = Snapshot(dir, "tt");
        new_args = ImportArgs(dir, dir.File("new.geojson"), false);
        // Must stay the last argument: the first test drops it with pop_back to get an import
        // without permission to replace.
        new_args.push_back("--overwrite");
    }
};

TEST(Reimport, AnExistingMapIsReplacedOnlyWithOverwrite) {
    Maps maps;
    ASSERT_EQ(maps.old_map.size(), 8u);  // ini, 0 to 2, idx, overlay, scratch, picture
    auto args = maps.new_args;
    args.pop_back();
    auto run = RunTool(tvx::RunImport, args);
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.err.find("map tt exists in"), std::string::npos) << run.err;
    EXPECT_NE(run.err.find("give --overwrite to replace it"), std::string::npos) << run.err;
    EXPECT_EQ(Snapshot(maps.dir, "tt"), maps.old_map);

    run = RunTool(tvx::RunImport, maps.new_args);
    ASSERT_EQ(run.status, 0) << run.err;
    const MapFiles now = Snapshot(maps.dir, "tt");
    std::vector<std::string> names;
    for (const auto& [name, bytes] : now)
        names.push_back(name);
    // std::map iterates in name order, and '.' sorts before '0', so tt.ini comes first.
    EXPECT_EQ(names, (std::vector<std::string>{"tt.ini", "tt0.fil"}));
    EXPECT_NE(now.at("tt0.fil"), maps.old_map.at("tt0.fil"));
    for (const char* gone : {"tt1.fil", "tt.idx", "mine.tt", "tt25.fil", "ttmap.bmp"})
        EXPECT_NE(run.out.find(std::string(gone) + ": removed"), std::string::npos) << run.out;
    // Files of no map or of another map stay.
    EXPECT_EQ(ReadText(maps.dir.File("notes.txt")), "not a file of the map");
    EXPECT_EQ(ReadText(maps.dir.File("ttx0.fil")), "another map's");
    ExpectNothingLeftOver(maps.dir);
}

TEST(Reimport, ReplacedFilesKeepTheirPermissions) {
    Maps maps;
    namespace fs = std::filesystem;
    // Mode 0640, set on the old file before the import. A file put in its place has a mode of its
    // own, so the old one must be carried over for the check below to hold.
    fs::permissions(maps.dir.File("tt0.fil"),
                    fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    const auto run = RunTool(tvx::RunImport, maps.new_args);
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(fs::status(maps.dir.File("tt0.fil")).permissions(),
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
}

TEST(Reimport, APlantedLinkIsReplacedNotWrittenThrough) {
    Maps maps;
    TempDir elsewhere;
    WriteText(elsewhere.File("victim"), "untouched");
    // Two of these names are written by the new map and tt1.fil is only removed, so both ways of
    // treating an old file meet a link.
    for (const char* name : {"tt0.fil", "tt.ini", "tt1.fil"}) {
        std::filesystem::remove(maps.dir.File(name));
        std::filesystem::create_symlink(elsewhere.File("victim"), maps.dir.File(name));
    }
    const auto run = RunTool(tvx::RunImport, maps.new_args);
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(ReadText(elsewhere.File("victim")), "untouched");
    EXPECT_FALSE(std::filesystem::is_symlink(maps.dir.File("tt0.fil")));
    // symlink_status looks at the link itself. A plain exists would follow it to "victim", which
    // is still there, and so could not tell a link from its target.
    EXPECT_FALSE(
        std::filesystem::exists(std::filesystem::symlink_status(maps.dir.File("tt1.fil"))));
}

TEST(Reimport, AWriteFailureAtAnyByteLeavesTheOldMap) {
    Maps maps;
    auto run = RunTool(tvx::RunImport, maps.new_args);
    ASSERT_EQ(run.status, 0) << run.err;
    // An undisturbed run gives the reference for success and the byte count from which the range
    // of budgets is derived.
    const MapFiles new_map = Snapshot(maps.dir, "tt");
    std::size_t written = 0;
    for (const auto& [name, bytes] : new_map)
        written += bytes.size();
    // Every budget short of all the bytes the import writes (its journal included) fails it.
    int failed = 0;
    for (std::int64_t budget = 0; budget < static_cast<std::int64_t>(written) + 400; budget += 37) {
        Restore(maps.dir, "tt", maps.old_map);
        // The budget covers the import alone: it is set after Restore has written the old map and
        // reset before the result is read.
        platform::testing::SetWriteBudget(budget);
        run = RunTool(tvx::RunImport, maps.new_args);
        platform::testing::SetWriteBudget(-1);
        const MapFiles now = Snapshot(maps.dir, "tt");
        // The exit status decides which map is expected, so an import that reports success with a
        // file cut short fails the test as well.
        if (run.status != 0) {
            ++failed;
            EXPECT_EQ(now, maps.old_map) << "budget " << budget << ": " << run.err;
            EXPECT_NE(run.err.find("tvx import: cannot write"), std::string::npos) << run.err;
        } else {
            EXPECT_EQ(now, new_map) << "budget " << budget;
        }
        ExpectNothingLeftOver(maps.dir);
    }
    // Guards against a loop that proves nothing because hardly any import failed. With steps of
    // 37, eleven failures are for instance the budgets 0 to 370.
    EXPECT_GT(failed, 10);
}

TEST(Reimport, AKillAtAnyMomentLeavesTheOldMapOrTheNewOne) {
    Maps maps;
    std::vector<std::string> words{TVX_PROGRAM, "import"};
    words.insert(words.end(), maps.new_args.begin(), maps.new_args.end());
    // These pointers lead into the strings of `words`, which must not be changed or resized while
    // run_tvx is in use.
    std::vector<char*> argv;
    for (auto& w : words)
        argv.push_back(w.data());
    argv.push_back(nullptr);
    // Starts the import as a process of its own, since a SIGKILL within the test process would end
    // the test. It returns without waiting; the caller has to reap the child with waitpid.
    auto run_tvx = [&]() {
        pid_t pid = 0;
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
        EXPECT_EQ(posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ), 0);
        posix_spawn_file_actions_destroy(&actions);
        return pid;
    };
    // How long a whole run takes here; the kills fall anywhere within it.
    auto start = std::chrono::steady_clock::now();
    int status = 0;
    waitpid(run_tvx(), &status, 0);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    const auto whole = std::chrono::steady_clock::now() - start;
    const MapFiles new_map = Snapshot(maps.dir, "tt");
    // If both maps were equal, the loop below could not tell which one a kill had left.
    ASSERT_NE(new_map, maps.old_map);

    std::mt19937 random(14);
    // Reaches 10 % past the measured time, so some kills come after the import is done: a run of
    // 20 ms gives moments from 0 to 22000 microseconds.
    std::uniform_int_distribution<long long> moment(
        0, std::chrono::duration_cast<std::chrono::microseconds>(whole).count() * 11 / 10);
    int olds = 0, news = 0, runs = 0, finished = 0;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(15);
    while (runs < 200 && std::chrono::steady_clock::now() < deadline) {
        Restore(maps.dir, "tt", maps.old_map);
        const pid_t pid = run_tvx();
        std::this_thread::sleep_for(std::chrono::microseconds(moment(random)));
        // The child may have exited already. Until waitpid reaps it its process id is not reused,
        // so the signal cannot hit another process.
        kill(pid, SIGKILL);
        // Only after this is the child surely gone and the folder no longer changing.
        waitpid(pid, &status, 0);
        ++runs;
        // The next tvx run on the folder finishes what the killed one began.
        finished += std::filesystem::exists(maps.dir.File("tt.tvx-commit")) ? 1 : 0;
        std::string error;
        // Has to succeed for every kill, also when no journal was left. The journal is counted
        // before this call because finishing removes it.
        ASSERT_TRUE(tvx::FinishPendingCommit(maps.dir.path().string(), "tt", error)) << error;
        const MapFiles now = Snapshot(maps.dir, "tt");
        if (now == maps.old_map) {
            ++olds;
        } else {
            EXPECT_EQ(now, new_map) << "run " << runs << ": a mix of the old map and the new";
            ++news;
        }
        ExpectNothingLeftOver(maps.dir);
    }
    EXPECT_GE(runs, 20);
    // Both outcomes must occur, or the kills all fell on one side of the replacement.
    EXPECT_GT(olds, 0);
    EXPECT_GT(news, 0);
    std::printf("%d kills: %d left the old map, %d the new (%d of them finished by the next run)\n",
                runs, olds, news, finished);
}

TEST(Reimport, AJournalLeftByAKilledRunIsFinishedFromWhereItStopped) {
    // A run killed in its rename phase: before the first rename, or after some of them.
    for (int moved = 0; moved <= 2; ++moved) {
        Maps maps;
        const std::string staging = maps.dir.File(".tt.tvx-Ab12Cd");
        std::filesystem::create_directory(staging);
        WriteText(staging + "/tt0.fil", "new roads");
        WriteText(staging + "/tt.ini", "[setup]\nname=new\n");
        const char* order[] = {"tt0.fil", "tt.ini"};
        // Renames in the order of the journal's put lines. After one move tt0.fil is in the map
        // and only tt.ini is still staged, so finishing must accept a put whose staged file is
        // gone.
        for (int i = 0; i < moved; ++i) {
            std::filesystem::rename(staging + "/" + order[i], maps.dir.File(order[i]));
        }
        WriteText(maps.dir.File("tt.tvx-commit"),
                  "tvx map commit 1\nstaging .tt.tvx-Ab12Cd\nput tt0.fil\nput tt.ini\n"
                  "remove tt1.fil\nremove tt2.fil\nend\n");
        std::string error;
        ASSERT_TRUE(tvx::FinishPendingCommit(maps.dir.path().string(), "tt", error)) << error;
        // Files the journal does not name, such as tt.idx and mine.tt, must stay as they were. The
        // result is the same for 0, 1 and 2 moves.
        MapFiles expected = maps.old_map;
        expected.erase("tt1.fil");
        expected.erase("tt2.fil");
        expected["tt0.fil"] = "new roads";
        expected["tt.ini"] = "[setup]\nname=new\n";
        EXPECT_EQ(Snapshot(maps.dir, "tt"), expected) << moved << " moved";
        ExpectNothingLeftOver(maps.dir);
    }
}

TEST(Reimport, AJournalThatIsNoneOfOursIsNotFollowed) {
    Maps maps;
    // In turn: a staging folder outside the map's folder, a removal by a path that leads out of
    // it, a removal of a file that is not the map's, and a journal without its end line.
    for (const std::string& journal :
         {std::string("tvx map commit 1\nstaging ../elsewhere\nput tt0.fil\nend\n"),
          std::string("tvx map commit 1\nstaging .tt.tvx-abcdef\nremove ../notes.txt\nend\n"),
          std::string("tvx map commit 1\nstaging .tt.tvx-abcdef\nremove notes.txt\nend\n"),
          std::string("tvx map commit 1\nstaging .tt.tvx-abcdef\nput tt0.fil\n")}) {
        WriteText(maps.dir.File("tt.tvx-commit"), journal);
        std::string error;
        EXPECT_FALSE(tvx::FinishPendingCommit(maps.dir.path().string(), "tt", error)) << journal;
        EXPECT_NE(error.find("is not a journal of tvx"), std::string::npos) << error;
        EXPECT_EQ(Snapshot(maps.dir, "tt"), maps.old_map);
        EXPECT_TRUE(std::filesystem::exists(maps.dir.File("notes.txt")));
    }
    // A journal naming a folder that is a link elsewhere: nothing is taken from there.
    TempDir elsewhere;
    WriteText(elsewhere.File("tt0.fil"), "planted");
    // The name has the form of a private folder and the journal is complete, so only the link
    // itself can be the ground for refusal.
    std::filesystem::create_directory_symlink(elsewhere.path(), maps.dir.File(".tt.tvx-abcdef"));
    WriteText(maps.dir.File("tt.tvx-commit"),
              "tvx map commit 1\nstaging .tt.tvx-abcdef\nput tt0.fil\nend\n");
    std::string error;
    EXPECT_FALSE(tvx::FinishPendingCommit(maps.dir.path().string(), "tt", error));
    EXPECT_EQ(Snapshot(maps.dir, "tt"), maps.old_map);
    EXPECT_EQ(ReadText(elsewhere.File("tt0.fil")), "planted");
}

TEST(MapFiles, TheFilesOfAMapAreKnownByName) {
    for (const char* name :
         {"tt.ini", "tt0.fil", "tt24.fil", "tt25.fil", "tt.idx", "ttmap.bmp", "mine.tt", "a.tt"}) {
        EXPECT_TRUE(tvx::IsFileOfMap("tt", name)) << name;
    }
    // Just past the highest number (25 belongs, 26 does not), another map's code, a temporary
    // suffix, overlay names with an extra dot, too long or empty, and other letter case. The
    // journal must not count either, or Snapshot would report it as part of the map.
    for (const char* name : {"tt26.fil", "ttx0.fil", "tt.ini.new~", "two.dots.tt", "tt",
                             "verylongname.tt", ".tt", "tt.tvx-commit", "TT0.fil"}) {
        EXPECT_FALSE(tvx::IsFileOfMap("tt", name)) << name;
    }
}

}  // namespace
