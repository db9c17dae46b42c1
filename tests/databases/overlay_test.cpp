// Overlays: the file's bytes and names, hostile files, and the Select and Save Overlay dialogs
// in the running program.
#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "mapdata/overlayfile.h"
#include "mapdata/overlayname.h"
#include "mapdata/record.h"
#include "mapdata/selection.h"
#include "mapdata/types.h"
#include "mapview/handles.h"
#include "platform/base/file.h"
#include "platform/dialog.h"
#include "platform/msgbox.h"
#include "platform/queue.h"
#include "platform/testing/dialogtesting.h"
#include "platform/testing/filetesting.h"
#include "platform/testing/testing.h"
#include "platform/window.h"
#include "resources/commandids.h"
#include "resources/dialogids.h"
#include "tests/support/dialogsteps.h"
#include "tests/support/record_bytes.h"
#include "tests/support/tempdir.h"

using namespace platform;
namespace pt = platform::testing;

namespace {

// Checks overlays from the inside out: first the encoding of entries and the rules for names, then
// reading, writing and matching against record files in a folder of their own, and last the two
// dialogs in the running program. An overlay is a plain run of selection entries, each with a
// point, the byte offset of a record, a database number and a tag. The offset ties it to the
// record files: once these are compacted, an entry may name another record or none, which the
// matching tests and the last dialog test follow. Selections are compared throughout as encoded
// bytes, through the two helpers that come first.
std::string Text(const std::vector<std::byte>& bytes) {
    return std::string(reinterpret_cast<const char*>(bytes.data()), bytes.size());
}

// Gives the bytes an overlay file would hold for these entries, so one comparison covers the
// number, the order and each field of them.
std::string Bytes(std::span<const mapdata::SelectionEntry> entries) {
    return Text(mapdata::overlay::EncodeOverlay(entries));
}

TEST(OverlayFile, EntriesAreElevenLittleEndianBytes) {
    const mapdata::SelectionEntry entries[] = {{{-2, 300}, 0x01020304u, 25, 'L'},
                                               {{7, 0}, 0, 0, 'M'}};
    // The first entry in order: -2 is FE FF, 300 is 0x012C and so 2C 01, the offset 0x01020304 is
    // 04 03 02 01, database 25 is 19 00, then the tag. That makes 2 + 2 + 4 + 2 + 1 = 11 bytes.
    // The length 22 is passed because the literal holds zero bytes, at the first of which a string
    // built without it would end.
    EXPECT_EQ(Bytes(entries), std::string("\xFE\xFF\x2C\x01\x04\x03\x02\x01\x19\x00L"
                                          "\x07\x00\x00\x00\x00\x00\x00\x00\x00\x00M",
                                          22));
    EXPECT_EQ(Bytes({}), "");
}

// One text from the name box with the file name it must give; nullopt means that the name is
// refused.
struct NameCase {
    const char* box;
    mapdata::overlay::Extension extension;
    std::optional<std::string> file;
};

TEST(OverlayName, BoxTextBecomesAFileNameOrIsRefused) {
    using mapdata::overlay::Extension;
    // The two modes differ on a full stop in the text. WhenMissing takes "SAVE" and "SAVE.usc"
    // alike but refuses another extension. Always appends the extension, so a text that has one
    // already is refused.
    const auto W = Extension::WhenMissing;
    const auto A = Extension::Always;
    // The base name may have eight characters, counted as characters and not as bytes: the one
    // with eight accented letters takes 16 bytes in UTF-8 and passes, while the nine of ABCDEFGHI
    // do not. Blanks around the text are cut off and wildcards become '_', but path separators and
    // control characters are refused and not replaced.
    const NameCase cases[] = {
        {"SAVE", A, "SAVE.usc"},
        {"  my?ovl  ", A, "my_ovl.usc"},
        {"a*b", W, "a_b.usc"},
        {"SAVE", W, "SAVE.usc"},
        {"SAVE.usc", W, "SAVE.usc"},
        {"old.abc", W, std::nullopt},   // another map's overlay
        {"usc0.fil", W, std::nullopt},  // the road file is no overlay
        {"usc.ini", W, std::nullopt},
        {"ABCDEFGH", A, "ABCDEFGH.usc"},
        {"\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9", A,
         "\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9.usc"},
        {"SAVE.usc", A, std::nullopt},  // two full stops
        {"ABCDEFGHI", A, std::nullopt},
        {"LONGNAMEX.usc", W, std::nullopt},
        {"x.abcd", W, std::nullopt},
        {"x.", W, std::nullopt},
        {"", A, std::nullopt},
        {" ", W, std::nullopt},
        {".usc", W, std::nullopt},
        {"../x", A, std::nullopt},
        {"..", W, std::nullopt},
        {"a/b", A, std::nullopt},
        {"/tmp", A, std::nullopt},
        {"a\\b", A, std::nullopt},
        {"a\tb", A, std::nullopt},
        {"a\x7F", A, std::nullopt},
    };
    for (const NameCase& c : cases) {
        SCOPED_TRACE(c.box);
        EXPECT_EQ(mapdata::overlay::OverlayFileName(c.box, "usc", c.extension), c.file);
    }
}

// Map "usc" in a folder of its own: database 1 holds one record.
class OverlayFiles : public ::testing::Test {
protected:
    // The working directory is set before the body runs, so the plain file names used here and by
    // the overlay functions land in the temporary folder.
    OverlayFiles() : cwd_(dir_.path()) {
        Write("usc1.fil", site_);
        Write("usc0.fil", testbytes::Road("Main", {{4, 4}, {24, 4}}));
    }
    // A void function, as the ASSERT macros require, since they leave the function with a plain
    // return.
    void Write(const std::string& name, const std::string& bytes) {
        ASSERT_TRUE(ReplaceFileContents(name, bytes));
    }
    // The error text is emptied first, so that what a test finds in it comes from this call and
    // not from an earlier one.
    std::optional<std::vector<mapdata::SelectionEntry>> Read(mapdata::overlay::Tail tail) {
        error_.clear();
        return mapdata::overlay::ReadOverlayFile("x.usc", tail, error_);
    }

    // Must be declared before cwd_: members are initialised in the order of their declaration, and
    // cwd_ is given the path of this folder.
    TempDir dir_;
    ScopedWorkingDir cwd_;
    std::string error_;
    const std::string site_ = testbytes::Site("Ab", " ", " ", " ", " ", {{10, 16}});
    // The eleven bytes of one entry: x = 10, y = 16, offset 0, database 1, tag 'M'. It fits the
    // point and place of site_. Bytes 4 to 7 hold the offset and bytes 8 and 9 the database, which
    // tests overwrite to spoil it.
    const std::string entry_{10, 0, 16, 0, 0, 0, 0, 0, 1, 0, 'M'};
};

TEST_F(OverlayFiles, WrittenEntriesReadBackTheSame) {
    // The second entry has a negative x, a y near the upper end of 16 bits and database 0, so a
    // field read with the wrong sign or width would not come back the same.
    const mapdata::SelectionEntry entries[] = {{{10, 16}, 0, 1, 'M'}, {{-5, 32000}, 7, 0, 'L'}};
    ASSERT_TRUE(mapdata::overlay::WriteOverlayFile("x.usc", entries));
    const auto back = Read(mapdata::overlay::Tail::Refuse);
    ASSERT_TRUE(back) << error_;
    EXPECT_EQ(Bytes(*back), Bytes(entries));
}

TEST_F(OverlayFiles, AFullDiskLeavesTheOldOverlay) {
    Write("x.usc", entry_);
    const mapdata::SelectionEntry entries[] = {{{1, 2}, 0, 1, 'M'}, {{3, 4}, 0, 1, 'L'}};
    // The new overlay needs 22 bytes and may write 5, so it fails in the middle of its first
    // entry.
    pt::SetWriteBudget(5);
    EXPECT_FALSE(mapdata::overlay::WriteOverlayFile("x.usc", entries));
    // The limit is lifted before any check that can end the test early; it is not part of the
    // fixture and would otherwise stay in force.
    pt::SetWriteBudget(-1);
    const auto back = Read(mapdata::overlay::Tail::Refuse);
    ASSERT_TRUE(back);
    // Neither a shortened file nor a mixture of both: the 11 old bytes are all there.
    EXPECT_EQ(Bytes(*back), entry_);
}

TEST_F(OverlayFiles, BytesAfterTheLastWholeEntryAreIgnoredOrRefused) {
    // 11 + 11 + 3 = 25 bytes, two whole entries and a rest.
    Write("x.usc", entry_ + entry_ + "xyz");
    const auto loaded = Read(mapdata::overlay::Tail::Ignore);
    ASSERT_TRUE(loaded) << error_;
    EXPECT_EQ(loaded->size(), 2u);
    EXPECT_FALSE(Read(mapdata::overlay::Tail::Refuse));
    EXPECT_NE(error_.find("not a whole number"), std::string::npos) << error_;
}

TEST_F(OverlayFiles, HostileFilesAreRefusedWithAReason) {
    std::string too_many;
    // Counting up to and including the limit gives one entry too many, 18301.
    for (int i = 0; i <= mapdata::kMaxSelectionEntries; ++i)
        too_many += entry_;
    // Database numbers run from 0 to 25, so 26 is the first one above the range.
    std::string db26 = entry_;
    db26[8] = 26;
    std::string db_negative = entry_;
    // FF FF is -1 when read as a signed 16-bit number. The reason must name -1, which shows that
    // the sign is kept, and not 65535.
    db_negative[8] = db_negative[9] = char(0xFF);
    struct Case {
        const char* what;
        std::string bytes;
        const char* reason;
    };
    for (const Case& c :
         {Case{"too many", too_many, "at most 18300"}, Case{"database 26", db26, "database 26"},
          Case{"database -1", db_negative, "database -1"}}) {
        SCOPED_TRACE(c.what);
        Write("x.usc", c.bytes);
        // Even the mode that forgives a broken tail refuses these files; the files hold whole
        // entries, so the tail cannot be the cause.
        EXPECT_FALSE(Read(mapdata::overlay::Tail::Ignore));
        EXPECT_NE(error_.find(c.reason), std::string::npos) << error_;
    }
    // The other side of the limit: exactly 18300 entries load, and in the stricter mode.
    std::string full;
    for (int i = 0; i < mapdata::kMaxSelectionEntries; ++i)
        full += entry_;
    Write("x.usc", full);
    const auto largest = Read(mapdata::overlay::Tail::Refuse);
    ASSERT_TRUE(largest) << error_;
    EXPECT_EQ(largest->size(), std::size_t(mapdata::kMaxSelectionEntries));
}

TEST_F(OverlayFiles, EntriesMustPointIntoTheirRecordFiles) {
    struct Case {
        mapdata::SelectionEntry entry;
        bool fits;
    };
    // The offset of the last byte of usc1.fil. It fits although no record starts there: this check
    // asks whether the offset lies inside the file, and the offset one higher, equal to the file's
    // size, is the first to fail.
    const auto last = static_cast<std::uint32_t>(site_.size() - 1);
    for (const Case& c : {Case{{{1, 1}, 0, 1, 'M'}, true}, Case{{{1, 1}, last, 1, 'M'}, true},
                          Case{{{1, 1}, last + 1, 1, 'M'}, false}, Case{{{1, 1}, 0, 7, 'M'}, false},
                          Case{{{1, 1}, 0, 26, 'M'}, false}}) {
        std::string error;
        EXPECT_EQ(mapdata::overlay::EntriesFitMap({&c.entry, 1}, "usc", error), c.fits)
            << c.entry.record << " " << c.entry.database;
        // The reason is filled in exactly when the entries do not fit.
        EXPECT_EQ(error.empty(), c.fits) << error;
    }
    // Looking for the file of database 7 must not create it.
    EXPECT_FALSE(std::filesystem::exists("usc7.fil"));
}

// An entry counts only while a record of its database starts at its offset and holds its
// point: records moved by a compaction, erased by a type change or written anew leave some old
// offsets past the end, some in the middle of a record and some at another record's start.
TEST_F(OverlayFiles, EntriesAreMatchedAgainstTheRecordsTheyName) {
    // A second record behind site_, so that offsets can name a real start other than 0.
    const std::string second = testbytes::Site("Cd", " ", " ", " ", " ", {{30, 40}});
    Write("usc1.fil", site_ + second);
    const std::string line = testbytes::Road("Line", {{1, 2}, {3, 4}, {5, 6}});
    Write("usc2.fil", line);
    Write("usc25.fil", "!" + site_.substr(1));  // a deleted record still starts there
    // The second record starts where the first ends, so its offset is the length of the first.
    const auto at = static_cast<std::uint32_t>(site_.size());
    struct Case {
        const char* what;
        mapdata::SelectionEntry entry;
        bool kept;
    };
    // Each case spoils one thing: the point, the start of the record, the end of the file, the
    // file itself or the database number. A line matches on any of its points, as its third one
    // shows, and a record marked as deleted still matches because it keeps its place until the
    // file is compacted.
    const Case cases[] = {
        {"first record", {{10, 16}, 0, 1, 'M'}, true},
        {"second record", {{30, 40}, at, 1, 'M'}, true},
        {"another record's point", {{10, 16}, at, 1, 'M'}, false},
        {"middle of a record", {{10, 16}, 3, 1, 'M'}, false},
        {"past the end", {{30, 40}, at + 50, 1, 'M'}, false},
        {"a line's third point", {{5, 6}, 0, 2, 'L'}, true},
        {"a point of no line", {{5, 7}, 0, 2, 'L'}, false},
        {"a road", {{24, 4}, 0, 0, 'L'}, true},
        {"a deleted record", {{10, 16}, 0, 25, 'L'}, true},
        {"no file", {{10, 16}, 0, 7, 'M'}, false},
        {"database 26", {{10, 16}, 0, 26, 'M'}, false},
    };
    // The type of a database decides how its bytes are divided into records, so it has to be given
    // along with them. Here 0 and 2 hold lines and the others single points.
    std::array<mapdata::RecordType, mapdata::kDatabaseCount> types{};
    types.fill(mapdata::RecordType::SinglePoint);
    types[0] = types[2] = mapdata::RecordType::MultiPoint;
    std::vector<mapdata::SelectionEntry> all;
    std::vector<mapdata::SelectionEntry> kept;
    // Each entry is matched alone first, which shows which case fails. Then all eleven go in
    // together, where five must be kept and six counted as left out.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto one = mapdata::overlay::MatchEntriesToRecords({&c.entry, 1}, "usc", types);
        EXPECT_EQ(one.entries.size(), c.kept ? 1u : 0u);
        EXPECT_EQ(one.left_out, c.kept ? 0u : 1u);
        all.push_back(c.entry);
        if (c.kept)
            kept.push_back(c.entry);
    }
    const auto matched = mapdata::overlay::MatchEntriesToRecords(all, "usc", types);
    EXPECT_EQ(Bytes(matched.entries), Bytes(kept));  // in their order
    EXPECT_EQ(matched.left_out, all.size() - kept.size());
    EXPECT_FALSE(std::filesystem::exists("usc7.fil"));
    // Read as the other type the same bytes hold other records.
    types[1] = mapdata::RecordType::MultiPoint;
    // The entry of the second city, matched above, finds no record once database 1 is read as
    // lines.
    EXPECT_EQ(mapdata::overlay::MatchEntriesToRecords({&cases[1].entry, 1}, "usc", types).left_out,
              1u);
}

// The program on a map whose database 1 holds two blue cities (symbol 8, a 7 x 7 square).
const std::string kSetup =
    "[setup]\nname=Sample\nunit=miles\nscale=100\nwidth=300\nheight=200\n"
    "[DataBase]\ndb1=Cities\n[dbtype]\ntype1=0\n[dbSymbol]\nsymbol1=8\n"
    "[dbColor]\nred1=0\ngreen1=0\nblue1=255\n";
// Waco starts at offset 0 of usc1.fil and Austin at kWaco.size(), which is how the selection
// entries name them.
const std::string kWaco = testbytes::Site("Waco", "TX", " ", " ", " ", {{100, 50}});
const std::string kAustin = testbytes::Site("Austin", "TX", " ", " ", " ", {{120, 120}});
constexpr Rgb kBlue{0, 0, 255};

// Only the setup and the cities are replaced; the remaining files are those of the sample map.
std::map<std::string, std::string> OverlayMapFiles() {
    auto files = SampleMapFiles();
    files["usc.ini"] = kSetup;
    files["usc1.fil"] = kWaco + kAustin;
    return files;
}

// Makes a step for MapProgram::Command, which takes the steps along with the command and hands
// each one the dialog's handle.
DialogStep Click(int id) {
    return [id](HWND d) { pt::ClickControl(d, id); };
}

// The box is emptied first because it may hold a name already, such as "SAVE", and typing would
// add to it. The text is captured by value, since the step runs after this function has returned.
// With an empty text the step just clears the box.
DialogStep SetName(int id, std::string text) {
    return [id, text](HWND d) {
        SetDlgItemText(d, id, "");
        pt::TypeText(d, id, text);
    };
}

class Overlays : public ::testing::Test {
protected:
    Overlays() : program_(OverlayMapFiles()) {}

    // Writes the selection straight into the shared state and does not draw it; a test that looks
    // at pixels calls Repaint afterwards.
    void SelectBoth() {
        mapdata::Selection().exists = true;
        mapdata::Selection().entries = {
            {{100, 50}, 0, 1, 'M'}, {{120, 120}, static_cast<std::uint32_t>(kWaco.size()), 1, 'M'}};
    }
    // Marks the window as needing paint and pumps the queue so that the painting is done before
    // pixels are read.
    void Repaint() {
        InvalidateRect(program_.main_window());
        program_.Pump();
    }
    Rgb MapPixel(int x, int y) const {
        return PixelAt(pt::WindowSurface(program_.main_window()), x, y);
    }

    MapProgram program_;
};

TEST_F(Overlays, SavedSelectionComesBackFromTheList) {
    SelectBoth();
    const std::string saved = Bytes(mapdata::Selection().entries);
    bool save_enabled = false;
    std::string box;
    // Two steps on the same dialog: the first looks at the suggested name and the button, the
    // second saves without typing anything.
    program_.Command(cmd::kSaveOverlay, {[&](HWND d) {
                                             EXPECT_EQ(GetWindowText(d), "Save Overlay");
                                             box = pt::ControlText(d, saveover_ids::kNameBox);
                                             save_enabled =
                                                 pt::ControlEnabled(d, saveover_ids::kSave);
                                         },
                                         Click(saveover_ids::kSave)});
    EXPECT_EQ(box, "SAVE");
    EXPECT_TRUE(save_enabled);
    EXPECT_EQ(pt::ActiveDialog(), HWND{0});
    ASSERT_EQ(program_.ReadFile("SAVE.usc"), saved);
    // Two entries of 11 bytes.
    EXPECT_EQ(saved.size(), 22u);

    // The selection is cleared and the map checked to be without blue, so that the blue found
    // later must come from the loaded file.
    mapdata::Selection() = mapdata::QuerySelection{};
    Repaint();
    ASSERT_NE(MapPixel(120, 120), kBlue);
    // The same valid bytes under another map's extension: the list must leave the file out because
    // of its name.
    program_.WriteFile("OTHER.abc", saved);
    std::vector<std::string> listed;
    std::string directory;
    std::string chosen;
    // The name box is read in a step after the click on the entry, when the choice has been taken
    // over.
    program_.Command(cmd::kSelectOverlay, {[&](HWND d) {
                                               EXPECT_EQ(GetWindowText(d), "Select Overlay");
                                               listed = pt::ListEntries(d, overlay_ids::kFileList);
                                               directory =
                                                   pt::ControlText(d, overlay_ids::kDirectory);
                                               pt::ClickListEntry(d, overlay_ids::kFileList, 0);
                                           },
                                           [&](HWND d) {
                                               chosen = pt::ControlText(d, overlay_ids::kNameBox);
                                               pt::ClickControl(d, overlay_ids::kOk);
                                           }});
    EXPECT_EQ(listed, std::vector<std::string>{"SAVE.usc"});
    EXPECT_EQ(std::filesystem::path(directory), std::filesystem::current_path());
    EXPECT_EQ(chosen, "SAVE.usc");
    EXPECT_EQ(pt::ActiveDialog(), HWND{0});
    EXPECT_TRUE(mapdata::Selection().exists);
    EXPECT_EQ(Bytes(mapdata::Selection().entries), saved);
    program_.Pump();
    // The map shows both loaded cities in their database's colour.
    EXPECT_EQ(MapPixel(120, 120), kBlue);
    EXPECT_EQ(MapPixel(100, 50), kBlue);
    // The 7 x 7 square around (120, 120) reaches from 117 to 123 both ways. (117, 123) is a corner
    // of it, and (116, 120) lies one pixel outside.
    EXPECT_EQ(MapPixel(117, 123), kBlue);
    EXPECT_NE(MapPixel(116, 120), kBlue);
}

TEST_F(Overlays, TypedBaseNameOpensTheSameFileAsTheList) {
    SelectBoth();
    const std::string saved = Bytes(mapdata::Selection().entries);
    // The file is written directly, so the test rests on loading alone and not on Save Overlay.
    program_.WriteFile("trip.usc", saved);
    mapdata::Selection() = mapdata::QuerySelection{};
    program_.Command(cmd::kSelectOverlay,
                     {SetName(overlay_ids::kNameBox, " trip "), Click(overlay_ids::kOk)});
    EXPECT_EQ(Bytes(mapdata::Selection().entries), saved);
    // Names are matched without regard to case, as the list matches them.
    mapdata::Selection() = mapdata::QuerySelection{};
    program_.Command(cmd::kSelectOverlay,
                     {SetName(overlay_ids::kNameBox, "TRIP"), Click(overlay_ids::kOk)});
    EXPECT_EQ(Bytes(mapdata::Selection().entries), saved);
}

TEST_F(Overlays, DoubleClickOnAnEntryLoadsIt) {
    SelectBoth();
    program_.WriteFile("trip.usc", Bytes(mapdata::Selection().entries));
    mapdata::Selection() = mapdata::QuerySelection{};
    // A single step is enough: the double click loads the entry and closes the dialog without OK.
    program_.Command(cmd::kSelectOverlay,
                     {[](HWND d) { pt::DoubleClickListEntry(d, overlay_ids::kFileList, 0); }});
    EXPECT_EQ(pt::ActiveDialog(), HWND{0});
    EXPECT_EQ(mapdata::Selection().entries.size(), 2u);
}

TEST_F(Overlays, TypedNameIsCleanedAndGetsTheMapCode) {
    SelectBoth();
    program_.Command(cmd::kSaveOverlay,
                     {SetName(saveover_ids::kNameBox, "  my?ovl  "), Click(saveover_ids::kSave)});
    // The blanks are cut off, '?' becomes '_' and the map code is added as the extension.
    EXPECT_EQ(program_.ReadFile("my_ovl.usc"), Bytes(mapdata::Selection().entries));
}

TEST_F(Overlays, RefusedNamesWriteNothing) {
    SelectBoth();
    for (const char* name : {"a.b", "../x", "a/b", ".."}) {
        SCOPED_TRACE(name);
        // The files are counted before and after, so a file written under any name in the folder
        // is noticed.
        const auto before = std::filesystem::directory_iterator(program_.dir());
        std::size_t count = 0;
        for ([[maybe_unused]] const auto& e : before)
            ++count;
        program_.Command(cmd::kSaveOverlay,
                         {SetName(saveover_ids::kNameBox, name), Click(saveover_ids::kSave)});
        // A refused name closes the Save Overlay dialog without a message.
        EXPECT_EQ(pt::ActiveDialog(), HWND{0});
        std::size_t after = 0;
        for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator(program_.dir()))
            ++after;
        EXPECT_EQ(after, count);
        EXPECT_TRUE(pt::MessageBoxesShown().empty());
    }
    // The count cannot see a file written to the folder above, which is where "../x" would lead.
    EXPECT_FALSE(std::filesystem::exists(program_.dir().parent_path() / "x.usc"));
}

TEST_F(Overlays, AnEmptyNameDisablesTheButtons) {
    // Both start as true, so a step that does not run cannot pass for a disabled button.
    bool save_enabled = true;
    bool ok_enabled = true;
    program_.Command(cmd::kSaveOverlay, {SetName(saveover_ids::kNameBox, ""), [&](HWND d) {
                                             save_enabled =
                                                 pt::ControlEnabled(d, saveover_ids::kSave);
                                             pt::ClickControl(d, saveover_ids::kCancel);
                                         }});
    // A letter is typed and removed again, so the button has to follow the text back to empty.
    program_.Command(cmd::kSelectOverlay, {SetName(overlay_ids::kNameBox, "a"),
                                           SetName(overlay_ids::kNameBox, ""), [&](HWND d) {
                                               ok_enabled = pt::ControlEnabled(d, overlay_ids::kOk);
                                               pt::ClickControl(d, overlay_ids::kCancel);
                                           }});
    EXPECT_FALSE(save_enabled);
    EXPECT_FALSE(ok_enabled);
    EXPECT_FALSE(program_.ReadFile("SAVE.usc"));
}

TEST_F(Overlays, NoSelectionSavesAnEmptyFileThatLoadsAsAnEmptySelection) {
    // Without a selection, Save still writes a file, with no entries in it.
    program_.Command(cmd::kSaveOverlay, {Click(saveover_ids::kSave)});
    ASSERT_EQ(program_.ReadFile("SAVE.usc"), "");
    // A drawn selection is set up first, so that loading the empty overlay has something to
    // replace.
    SelectBoth();
    Repaint();
    ASSERT_EQ(MapPixel(120, 120), kBlue);
    program_.Command(cmd::kSelectOverlay,
                     {SetName(overlay_ids::kNameBox, "SAVE"), Click(overlay_ids::kOk)});
    // An empty selection is still a selection: exists is true with no entries, unlike a cancelled
    // dialog, which leaves it false.
    EXPECT_TRUE(mapdata::Selection().exists);
    EXPECT_TRUE(mapdata::Selection().entries.empty());
    program_.Pump();
    EXPECT_NE(MapPixel(120, 120), kBlue);
}

TEST_F(Overlays, ANameThatDoesNotOpenLeavesTheDialogWaiting) {
    bool still_open = false;
    program_.Command(cmd::kSelectOverlay, {SetName(overlay_ids::kNameBox, "nothing"),
                                           Click(overlay_ids::kOk), [&](HWND d) {
                                               // The handle passed to the step must be that of the
                                               // dialog still in front, and not 0.
                                               still_open = pt::ActiveDialog() == d && d != 0;
                                               pt::ClickControl(d, overlay_ids::kCancel);
                                           }});
    EXPECT_TRUE(still_open);
    EXPECT_TRUE(pt::MessageBoxesShown().empty());
    EXPECT_FALSE(mapdata::Selection().exists);
}

TEST_F(Overlays, HostileFilesAreRefusedAndTheSelectionStays) {
    const std::string entry{10, 0, 16, 0, 0, 0, 0, 0, 1, 0, 'M'};
    std::string too_many;
    for (int i = 0; i <= mapdata::kMaxSelectionEntries; ++i)
        too_many += entry;
    std::string db26 = entry;
    // Byte 8 is the low byte of the database number.
    db26[8] = 26;
    std::string past_the_end = entry;
    // Byte 4 is the low byte of the record offset, so the entry now names offset 200.
    past_the_end[4] = char(200);  // usc1.fil is shorter
    std::string no_file = entry;
    no_file[8] = 7;  // usc7.fil does not exist
    for (const std::string& bytes : {too_many, db26, past_the_end, no_file}) {
        SelectBoth();
        // Taken before the attempt: after each refusal the selection must still have exactly these
        // bytes.
        const std::string shown = Bytes(mapdata::Selection().entries);
        program_.WriteFile("bad.usc", bytes);
        // One answer is provided for the one message each file must cause.
        pt::AnswerMessageBoxes({IDOK});
        bool still_open = false;
        program_.Command(cmd::kSelectOverlay, {SetName(overlay_ids::kNameBox, "bad"),
                                               Click(overlay_ids::kOk), [&](HWND d) {
                                                   still_open = d != 0;
                                                   pt::ClickControl(d, overlay_ids::kCancel);
                                               }});
        ASSERT_EQ(pt::MessageBoxesShown().size(), 1u);
        // A copy, not a reference, so it does not depend on the list that is reset at the end of
        // the round.
        const pt::MessageBoxRecord box = pt::MessageBoxesShown().front();
        EXPECT_EQ(box.caption, "Select Overlay");
        EXPECT_NE(box.text.find("cannot be loaded"), std::string::npos) << box.text;
        EXPECT_TRUE(still_open);
        EXPECT_EQ(Bytes(mapdata::Selection().entries), shown);
        EXPECT_FALSE(program_.ended());
        // The recorded boxes are cleared so that the next round counts from none.
        pt::ResetMessageBoxes();
    }
    EXPECT_FALSE(program_.ReadFile("usc7.fil"));
}

TEST_F(Overlays, AShortTailIsLeftAndTheWholeEntriesLoad) {
    SelectBoth();
    // 22 bytes of entries and 5 more. The dialog loads the two entries and says nothing about the
    // rest.
    program_.WriteFile("tail.usc", Bytes(mapdata::Selection().entries) + "abcde");
    mapdata::Selection() = mapdata::QuerySelection{};
    program_.Command(cmd::kSelectOverlay,
                     {SetName(overlay_ids::kNameBox, "tail"), Click(overlay_ids::kOk)});
    EXPECT_TRUE(pt::MessageBoxesShown().empty());
    EXPECT_EQ(mapdata::Selection().entries.size(), 2u);
}

// The list shows only files that its OK loads and its Delete deletes under the name shown: a
// base name longer than the box takes, a second full stop or a wildcard names some other file.
TEST_F(Overlays, TheListHoldsOnlyOverlaysTheDialogLoadsAndDeletes) {
    SelectBoth();
    const std::string saved = Bytes(mapdata::Selection().entries);
    // "eightchr" has just the eight characters a base name may have, and a blank inside a name is
    // allowed, so both are listed; "verylongname" has twelve.
    for (const char* name : {"verylongname.usc", "two.dots.usc", "wild?.usc", "star*.usc",
                             "eightchr.usc", "a b.usc", "trip.usc"})
        program_.WriteFile(name, saved);
    std::vector<std::string> listed;
    program_.Command(cmd::kSelectOverlay, {[&](HWND d) {
                         listed = pt::ListEntries(d, overlay_ids::kFileList);
                         pt::ClickControl(d, overlay_ids::kCancel);
                     }});
    EXPECT_EQ(listed, (std::vector<std::string>{"a b.usc", "eightchr.usc", "trip.usc"}));
    // Takes each listed entry by its index and clears the selection before it, so each load has to
    // prove itself. Loading changes no files, so the indexes still fit the list read above.
    for (std::size_t i = 0; i < listed.size(); ++i) {
        mapdata::Selection() = mapdata::QuerySelection{};
        program_.Command(
            cmd::kSelectOverlay,
            {[i](HWND d) { pt::ClickListEntry(d, overlay_ids::kFileList, static_cast<int>(i)); },
             Click(overlay_ids::kOk)});
        EXPECT_EQ(Bytes(mapdata::Selection().entries), saved) << listed[i];
        EXPECT_EQ(pt::ActiveDialog(), HWND{0}) << listed[i];
    }
    // Entry 0 is "a b.usc". It must go and the long name must stay.
    program_.Command(cmd::kSelectOverlay,
                     {[](HWND d) { pt::ClickListEntry(d, overlay_ids::kFileList, 0); },
                      Click(overlay_ids::kDelete), Click(overlay_ids::kCancel)});
    EXPECT_FALSE(program_.ReadFile("a b.usc"));
    EXPECT_TRUE(program_.ReadFile("verylongname.usc"));
    EXPECT_TRUE(pt::MessageBoxesShown().empty());
}

TEST_F(Overlays, DeleteRemovesTheFileAndRefreshesTheList) {
    program_.WriteFile("one.usc", "");
    program_.WriteFile("two.usc", "");
    std::vector<std::string> before;
    std::vector<std::string> after;
    std::string box;
    bool reopened = false;
    // Four steps: choose the first entry and note the list, delete, read the list again and press
    // OK, then see whether the dialog is still open. OK is pressed with no file chosen, so it must
    // load nothing.
    program_.Command(cmd::kSelectOverlay, {[&](HWND d) {
                                               before = pt::ListEntries(d, overlay_ids::kFileList);
                                               pt::ClickListEntry(d, overlay_ids::kFileList, 0);
                                           },
                                           Click(overlay_ids::kDelete),
                                           [&](HWND d) {
                                               after = pt::ListEntries(d, overlay_ids::kFileList);
                                               box = pt::ControlText(d, overlay_ids::kNameBox);
                                               pt::ClickControl(d, overlay_ids::kOk);
                                           },
                                           [&](HWND d) {
                                               // Despite its name, the flag becomes true when the
                                               // dialog has closed; the check below wants it to be
                                               // still open.
                                               reopened = d == 0;
                                               pt::ClickControl(d, overlay_ids::kCancel);
                                           }});
    EXPECT_EQ(before, (std::vector<std::string>{"one.usc", "two.usc"}));
    EXPECT_EQ(after, std::vector<std::string>{"two.usc"});
    // Deleting leaves a single blank in the box, a text that names no file.
    EXPECT_EQ(box, " ");
    EXPECT_FALSE(reopened);
    EXPECT_FALSE(program_.ReadFile("one.usc"));
    EXPECT_FALSE(mapdata::Selection().exists);
}

TEST_F(Overlays, AWriteThatFailsIsSaid) {
    SelectBoth();
    // Existing content that is shorter than an entry and easy to tell from the new bytes.
    program_.WriteFile("SAVE.usc", "old");
    pt::AnswerMessageBoxes({IDOK});
    // The overlay needs 22 bytes and may write 3, so saving fails partway.
    pt::SetWriteBudget(3);
    program_.Command(cmd::kSaveOverlay, {Click(saveover_ids::kSave)});
    pt::SetWriteBudget(-1);
    ASSERT_EQ(pt::MessageBoxesShown().size(), 1u);
    EXPECT_EQ(pt::MessageBoxesShown().front().caption, "Save Overlay");
    // The old file survives, the user is told once, and the dialog still closes.
    EXPECT_EQ(program_.ReadFile("SAVE.usc"), "old");
    EXPECT_EQ(pt::ActiveDialog(), HWND{0});
}

// An overlay saved before a compaction: its items that still name their records load, the
// others are left out and counted (an old offset that now names another record once showed
// that record's name under the item's symbol). One whose items name no record any more is
// refused, and the selection shown stays.
TEST_F(Overlays, AfterACompactionOnlyTheItemsThatStillNameTheirRecordsLoad) {
    const std::string dallas = testbytes::Site("Dallas", "TX", " ", " ", " ", {{60, 70}});
    program_.WriteFile("usc1.fil", kWaco + kAustin + dallas);
    // The offsets follow from the lengths: Waco at 0, Austin behind it and Dallas behind both.
    const auto austin_at = static_cast<std::uint32_t>(kWaco.size());
    const auto dallas_at = static_cast<std::uint32_t>(kWaco.size() + kAustin.size());
    const std::vector<mapdata::SelectionEntry> three = {
        {{100, 50}, 0, 1, 'M'}, {{120, 120}, austin_at, 1, 'M'}, {{60, 70}, dallas_at, 1, 'M'}};
    mapdata::Selection().exists = true;
    mapdata::Selection().entries = three;
    program_.Command(cmd::kSaveOverlay, {Click(saveover_ids::kSave)});
    ASSERT_EQ(program_.ReadFile("SAVE.usc"), Bytes(three));

    // Update DataBase: Dallas deleted, Tyler entered, Quit: the file is compacted and Tyler
    // takes the place where Dallas was.
    program_.Command(cmd::kUpdateDatabase);
    const HWND update = mapview::Windows().update_dialog;
    ASSERT_NE(update, 0u);
    // Picks Dallas for the dialog by database and offset, as if its record had been clicked.
    SendMessage(update, WM_COMMAND, note::kRecordPicked, note::MakePickParam({1, dallas_at}));
    pt::ClickControl(update, add_ids::kDelete);
    program_.Pump();
    pt::TypeText(update, add_ids::kNameBox, "Tyler");
    program_.Pump();
    pt::ClickControl(update, add_ids::kEnter);
    program_.Pump();
    pt::ClickControl(update, add_ids::kQuit);
    program_.Pump();
    ASSERT_EQ(mapview::Windows().update_dialog, 0u);
    // Checks that the setup worked: another record now starts at exactly the offset the overlay
    // has for Dallas. The start alone can no longer tell them apart, so the point (60, 70) has to.
    ASSERT_EQ(program_.ReadFile("usc1.fil")->substr(dallas_at, 5), "Tyler");
    // Quitting after a change drops the selection, so what is found after the next load comes from
    // the overlay.
    ASSERT_FALSE(mapdata::Selection().exists);

    pt::AnswerMessageBoxes({IDOK});
    program_.Command(cmd::kSelectOverlay,
                     {SetName(overlay_ids::kNameBox, "SAVE"), Click(overlay_ids::kOk)});
    ASSERT_EQ(pt::MessageBoxesShown().size(), 1u);
    EXPECT_EQ(pt::MessageBoxesShown()[0].caption, "Select Overlay");
    EXPECT_EQ(pt::MessageBoxesShown()[0].text,
              "1 of the overlay's 3 items no longer match their records and were left out");
    // A partial load is shown as information, not as an error, and the dialog closes with the
    // selection in place.
    EXPECT_EQ(pt::MessageBoxesShown()[0].flags, MB_ICONINFORMATION | MB_OK);
    EXPECT_EQ(pt::ActiveDialog(), HWND{0});
    EXPECT_TRUE(mapdata::Selection().exists);
    // The two kept entries have the same bytes as before, since the records in front of Dallas did
    // not move.
    EXPECT_EQ(Bytes(mapdata::Selection().entries), Bytes(std::vector{three[0], three[1]}));
    pt::ResetMessageBoxes();

    // Waco deleted and compacted too: Austin now starts at 0, Tyler where Austin was.
    program_.WriteFile("usc1.fil", program_.ReadFile("usc1.fil")->substr(austin_at));
    const std::string shown = Bytes(mapdata::Selection().entries);
    pt::AnswerMessageBoxes({IDOK});
    bool still_open = false;
    program_.Command(cmd::kSelectOverlay,
                     {SetName(overlay_ids::kNameBox, "SAVE"), Click(overlay_ids::kOk), [&](HWND d) {
                          still_open = d != 0;
                          pt::ClickControl(d, overlay_ids::kCancel);
                      }});
    ASSERT_EQ(pt::MessageBoxesShown().size(), 1u);
    EXPECT_EQ(pt::MessageBoxesShown()[0].text,
              "The overlay cannot be loaded: none of its 3 items matches its record any more");
    // When nothing matches, the load counts as failed: the dialog stays open, and the selection
    // from the earlier load is still there.
    EXPECT_TRUE(still_open);
    EXPECT_EQ(Bytes(mapdata::Selection().entries), shown);
    EXPECT_FALSE(program_.ended());
}

}  // namespace
