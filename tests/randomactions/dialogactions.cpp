// The actions that run a modal dialog or a job through the menu.
#include "tests/randomactions/actionrun.h"

#include <algorithm>
#include <filesystem>
#include <map>

#include "mapdata/selection.h"
#include "mapdata/session.h"
#include "platform/dialog.h"
#include "platform/message.h"
#include "platform/printer.h"
#include "platform/testing/dialogtesting.h"
#include "platform/testing/printertesting.h"
#include "platform/testing/testing.h"
#include "platform/window.h"
#include "resources/commandids.h"
#include "resources/dialogids.h"
#include "tests/randomactions/actionsupport.h"

using namespace platform;
namespace pt = platform::testing;

namespace randomactions {

// The bits of a are shared out: bit 0 picks the command, the bits from 1 on the text and those
// from 4 on the Tab key. With a = 13 the command is kQueryMap, the text is entry 6 % 6 = 0, so
// nothing is typed, and 13 >> 4 = 0 adds the Tab. b gives 0 to 3 list clicks, c the entries
// clicked and, from bit 8 on, the ending.
void ActionRun::DoQuery(const Action& x) {
    std::deque<DialogStep> steps;
    const std::uint32_t clicks = x.b % 4;
    for (std::uint32_t i = 0; i < clicks; ++i) {
        // x and i are captured by value because the steps run after this loop has ended. The list
        // is counted when the step runs, and an empty one must be skipped, as the remainder by
        // zero is undefined. With c = 7 and 4 entries the first click takes entry 3, the second 12
        // % 4 = 0.
        steps.push_back([x, i](HWND d) {
            const auto count = pt::ListEntries(d, query_ids::kNameList).size();
            if (count > 0)
                pt::ClickListEntry(d, query_ids::kNameList,
                                   static_cast<int>((x.c + i * 5) % count));
        });
    }
    static constexpr const char* kTyped[] = {"", "L", "<All>", "m", "", "Ridge"};
    // Two of the six texts are empty and stand for typing nothing, so the name box keeps what the
    // clicks left in it.
    if (const std::string typed = kTyped[(x.a >> 1) % 6]; !typed.empty())
        steps.push_back([typed](HWND d) { pt::TypeText(d, query_ids::kNameBox, typed); });
    if ((x.a >> 4) % 3 == 0)
        steps.push_back([](HWND d) { pt::DialogKey(d, VK_TAB); });
    AddEnding(steps, x.c >> 8, query_ids::kQuery, query_ids::kCancel);
    Menu(x.a % 2 ? cmd::kQueryMap : cmd::kQueryDatabase, std::move(steps));
}

// b decides two things at once. A multiple of 5 double-clicks the entry, and a remainder of 3 by 4
// ends with Cancel instead of OK: b = 10 double-clicks and then tries OK, b = 15 double-clicks and
// then tries Cancel. If the double click has closed the dialog already, the ending steps find
// nothing to click.
void ActionRun::DoChangeMap(const Action& x) {
    std::deque<DialogStep> steps;
    steps.push_back([x](HWND d) {
        const auto count = pt::ListEntries(d, guide_ids::kMapList).size();
        if (count == 0)
            return;
        const int entry = static_cast<int>(x.a % count);
        if (x.b % 5 == 0)
            pt::DoubleClickListEntry(d, guide_ids::kMapList, entry);
        else
            pt::ClickListEntry(d, guide_ids::kMapList, entry);
    });
    AddEnding(steps, x.b % 4 == 3 ? 3 : 0, guide_ids::kOk, guide_ids::kCancel);
    Menu(cmd::kChangeMap, std::move(steps));
}

// The saved file holds the selection's entries byte for byte.
void ActionRun::DoSaveOverlay(const Action& x) {
    // Only three names are used for each map, so later saves meet files of earlier ones; a = 4 on
    // the map usc gives ov1.usc. The expected bytes are encoded before the command runs, and when
    // no selection exists the file is expected to be empty.
    const std::string name = "ov" + std::to_string(x.a % 3);
    const std::string file = name + "." + mapdata::Session().code;
    const std::string selection =
        mapdata::Selection().exists ? EncodeEntries(mapdata::Selection().entries) : "";
    // An older file of that name would make the existence test below pass even if this save wrote
    // nothing.
    std::filesystem::remove(h_.Path(file));
    Menu(cmd::kSaveOverlay, {[name](HWND d) {
                                 SetDlgItemText(d, saveover_ids::kNameBox, "");
                                 pt::TypeText(d, saveover_ids::kNameBox, name);
                             },
                             ClickIfThere(saveover_ids::kSave)});
    if (!std::filesystem::exists(h_.Path(file))) {
        failure_ = "Save Overlay wrote no " + file;
        return;
    }
    ++stats_.overlays_saved;
    // An encoded entry takes 11 bytes, so the division turns the length into the number of entries
    // for the message.
    if (h_.ReadFile(file) != selection)
        failure_ = file + " does not hold the selection's " +
                   std::to_string(selection.size() / 11) + " entries";
}

// A loaded overlay holds exactly the saved entries that still name their records; the others
// are left out and counted, and an overlay of which none is left is refused.
void ActionRun::DoSelectOverlay(const Action& x) {
    std::string chosen;
    // A copy, not a reference: after a refused overlay the selection is compared with what it was
    // before the command.
    const std::vector<mapdata::SelectionEntry> shown = mapdata::Selection().entries;
    const bool shown_exists = mapdata::Selection().exists;
    // What the chosen overlay holds and which of its entries name their records now.
    std::vector<mapdata::SelectionEntry> saved;
    std::vector<mapdata::SelectionEntry> kept;
    // Works out the expected outcome from the files as they stand just before OK is clicked. It
    // has to run inside the dialog step, because the overlay's name is known only there and when_
    // must be filled before the click brings up any message.
    const auto judge = [&](const std::string& file) {
        saved = DecodeEntries(h_.ReadFile(file));
        kept.clear();
        std::map<int, std::vector<StoredRecord>> files;
        for (const mapdata::SelectionEntry& e : saved) {
            // An entry whose database number is out of range cannot name a record; it counts as
            // saved but not as kept.
            if (e.database < 0 || e.database >= mapdata::kDatabaseCount)
                continue;
            const std::string code = mapdata::Session().code;
            // Each database file is read and parsed once, however many entries refer to it.
            if (!files.contains(e.database))
                files[e.database] =
                    ReadRecords(h_.ReadFile(code + std::to_string(e.database) + ".fil"),
                                TypeOf(code, e.database));
            const StoredRecord* r = RecordAt(files[e.database], e.record);
            // A record at the entry's offset is not enough. After a compaction another record may
            // start there, so one of its points must also equal the point saved in the entry.
            if (r && std::find(r->points.begin(), r->points.end(), e.point) != r->points.end())
                kept.push_back(e);
        }
        // Refusal needs at least one saved entry. An overlay that was saved empty sets neither
        // condition and is expected to load as an empty selection.
        if (kept.empty() && !saved.empty())
            when_.insert(When::OverlayRefused);
        else if (kept.size() < saved.size())
            when_.insert(When::OverlayItemsLeftOut);
    };
    const int last = x.c % 3 == 0   ? overlay_ids::kDelete
                     : x.c % 3 == 1 ? overlay_ids::kOk
                                    : overlay_ids::kCancel;
    Menu(cmd::kSelectOverlay,
         {[&](HWND d) {
              const auto count = pt::ListEntries(d, overlay_ids::kFileList).size();
              if (count == 0)
                  return;
              pt::ClickListEntry(d, overlay_ids::kFileList, static_cast<int>(x.b % count));
          },
          [&](HWND d) {
              // The name is read from the box at the moment of the click, not taken from the list
              // entry, so it is the text that the dialog itself shows. It stays empty if the step
              // never ran, and the checks below are then skipped.
              chosen = pt::ControlText(d, overlay_ids::kNameBox);
              if (last == overlay_ids::kOk && !chosen.empty() &&
                  std::filesystem::exists(h_.Path(chosen)))
                  judge(chosen);
              pt::ClickControl(d, last);
          },
          ClickIfThere(overlay_ids::kCancel)});
    // Delete and Cancel load nothing, so there is no selection to compare. The same goes for an
    // empty name or a file that does not exist.
    if (last != overlay_ids::kOk || chosen.empty() || !std::filesystem::exists(h_.Path(chosen)))
        return;
    const auto& selection = mapdata::Selection();
    if (when_.contains(When::OverlayRefused)) {
        // A refusal must leave the selection exactly as it was, in its entries as well as in
        // whether it exists at all.
        if (selection.exists != shown_exists ||
            EncodeEntries(selection.entries) != EncodeEntries(shown))
            failure_ = "the refused overlay " + chosen + " changed the selection";
        return;
    }
    ++stats_.overlays_loaded;
    stats_.items_left_out += static_cast<int>(saved.size() - kept.size());
    // Comparing the encoded forms checks the number, the order and the content of the entries in
    // one step.
    if (!selection.exists || EncodeEntries(selection.entries) != EncodeEntries(kept)) {
        failure_ = "the overlay " + chosen + " loaded " + std::to_string(selection.entries.size()) +
                   " items where " + std::to_string(kept.size()) + " of its " +
                   std::to_string(saved.size()) + " name their records";
        return;
    }
    if (kept.size() < saved.size()) {
        // With 5 saved and 3 kept entries, a message box must begin with "2 of the overlay's 5
        // items". Only the beginning is compared, so the rest of the sentence may vary.
        const std::string said = std::to_string(saved.size() - kept.size()) + " of the overlay's " +
                                 std::to_string(saved.size()) + " items";
        const auto& boxes = pt::MessageBoxesShown();
        if (std::none_of(boxes.begin(), boxes.end(),
                         [&](const auto& b) { return b.text.starts_with(said); }))
            failure_ = "loading " + chosen + " did not say \"" + said + "\" were left out";
    }
}

// The number runs from 0 to 129, beyond both ends of the indexed 1 to 100, and two of the five
// streets are not in the index. So a = 30, b = 0, c = 0 looks up "30 Main", which should be found,
// while a = 115 should not be. The conditions are noted before the command runs, from the road
// file as it is at that time.
void ActionRun::DoFindAddress(const Action& x) {
    static constexpr const char* kStreets[] = {"Main", "main street", "Nowhere", "M", "Elm"};
    const std::string number = std::to_string(x.a % 130);
    const std::string street = kStreets[x.b % 5];
    // Main Street holds the numbers 1 to 100 while its road is the one indexed; the other
    // streets are not in the index.
    const auto roads = ReadRecords(h_.ReadFile(mapdata::Session().code + "0.fil"),
                                   mapdata::RecordType::MultiPoint);
    // The road must still have its name and exactly the two points the index was made for. Other
    // actions can delete it, and then even a correct address is expected to fail.
    const bool indexed = std::any_of(roads.begin(), roads.end(), [](const StoredRecord& r) {
        return !r.deleted && r.name == "Main Street" &&
               r.points == std::vector<mapdata::WorldPoint>{{10, 10}, {400, 300}};
    });
    // A click in the street list may choose another road than the one typed.
    const bool found_street = street == "Main" || street == "main street" || street == "M";
    if (!indexed || !found_street || x.a % 130 == 0 || x.a % 130 > 100 || x.c % 2)
        when_.insert(When::AddressNotFound);
    if (!indexed)
        when_.insert(When::AddressIndexOutOfStep);
    std::deque<DialogStep> steps;
    steps.push_back([number](HWND d) { pt::TypeText(d, find_ids::kNumberBox, number); });
    steps.push_back([street](HWND d) { pt::TypeText(d, find_ids::kStreetBox, street); });
    // An odd c clicks in the street list after typing. The same odd c has already added
    // AddressNotFound above, so the two tests must stay alike.
    if (x.c % 2) {
        steps.push_back([x](HWND d) {
            const auto count = pt::ListEntries(d, find_ids::kStreetList).size();
            if (count > 0)
                pt::ClickListEntry(d, find_ids::kStreetList, static_cast<int>(x.c % count));
        });
    }
    steps.push_back(ClickIfThere(find_ids::kFind));
    steps.push_back(ClickIfThere(find_ids::kCancel));
    Menu(cmd::kFindAddress, std::move(steps));
}

// The chosen number is itself the id of the control clicked. One time in three Enter follows; the
// accept step at the end then does nothing if that has closed the dialog.
void ActionRun::DoSelectDatabase(const Action& x) {
    static constexpr int kChoices[] = {1, 2, 7, 9, 24};
    const int db = kChoices[x.a % 5];
    std::deque<DialogStep> steps;
    steps.push_back([db](HWND d) { pt::ClickControl(d, db); });
    if (x.b % 3 == 0)
        steps.push_back([](HWND d) { pt::DialogKey(d, VK_RETURN); });
    steps.push_back(ClickIfThere(dbselect_ids::kAccept));
    Menu(cmd::kSelectDatabase, std::move(steps));
}

// The attributes of the current database: its name, type, symbol and colour. A type change is
// asked about (and answered either way), or refused while an update dialog edits the database.
void ActionRun::DoDbAttributes(const Action& x) {
    // Map, database and type are read before the command, since the checks at the end compare the
    // state after it with these values.
    const int db = mapdata::Session().current_database;
    const std::string map = mapdata::Session().code;
    const int type = mapdata::Session().databases[std::size_t(db)].type;
    // b % 3 of 0 leaves the type alone, 1 chooses single point (0) and 2 multi point (1).
    const int chosen_type = x.b % 3 == 0 ? -1 : static_cast<int>(x.b % 3) - 1;  // -1: untouched
    const bool ok = x.c % 4 < 2;                                                // OK or Enter
    // Every type other than 0 counts as multi point here. A database of type 2 with multi point
    // chosen therefore raises no question, because 1 equals 1.
    const bool asks = ok && chosen_type >= 0 && chosen_type != (type == 0 ? 0 : 1);
    // The open update dialog matters only when it edits this very database of this very map; one
    // on another database does not lead to a refusal.
    const bool edited = Dialog() && dialog_map_ == map && dialog_db_ == db;
    if (asks)
        when_.insert(edited ? When::TypeChangeRefused : When::TypeChangeAsked);
    // Taken from the bits above those that choose the ending, so each ending occurs with both
    // answers: c = 0 is OK and confirmed, c = 4 is OK and declined.
    const bool confirm = (x.c >> 2) % 2 == 0;
    // Boxes left from earlier actions would otherwise be taken below for boxes of this one.
    pt::ResetMessageBoxes();
    if (asks)
        pt::AnswerMessageBoxes({confirm ? IDOK : IDCANCEL});
    std::deque<DialogStep> steps;
    static constexpr const char* kNames[] = {"", "Sites", "A name longer than nineteen", "x=y"};
    // Four in five values of a touch the name box, and then a % 4 picks the text. Entry 0 empties
    // the box without typing, which tries an empty name; that differs from leaving the old name in
    // place.
    if (x.a % 5 != 0) {
        const std::string name = kNames[x.a % 4];
        steps.push_back([name](HWND d) {
            SetDlgItemText(d, dbname_ids::kNameBox, "");
            if (!name.empty())
                pt::TypeText(d, dbname_ids::kNameBox, name);
        });
    }
    if (chosen_type >= 0)
        steps.push_back(
            ClickIfThere(chosen_type == 0 ? dbname_ids::kSinglePoint : dbname_ids::kMultiPoint));
    for (std::uint32_t i = 0; i < (x.a >> 3) % 3; ++i)
        steps.push_back(ClickIfThere(dbname_ids::kNextSymbol));
    if ((x.a >> 5) % 2) {
        steps.push_back([x](HWND d) {
            // Adds 0, 1 or 2 to the first bar's id, so the three colour bars must keep consecutive
            // ids.
            pt::ClickScrollBarControl(d, dbname_ids::kRedBar + static_cast<int>(x.a % 3),
                                      (x.a >> 6) % 2 ? SB_LINERIGHT : SB_LINELEFT);
        });
    }
    switch (x.c % 4) {
        case 0:
            steps.push_back(ClickIfThere(IDOK));
            break;
        case 1:
            steps.push_back([](HWND d) { pt::DialogKey(d, VK_RETURN); });
            break;
        case 2:
            steps.push_back([](HWND d) { pt::DialogKey(d, VK_ESCAPE, "\x1b"); });
            break;
        default:
            steps.push_back(ClickIfThere(IDCANCEL));
            break;
    }
    // The dialog can still be open here, for instance when Enter pressed Next Sym instead of
    // closing it.
    steps.push_back(ClickIfThere(IDCANCEL));
    Menu(cmd::kChangeDbAttributes, std::move(steps));
    // Enter presses the push button with the focus (Next Sym), so the boxes tell what was done.
    const auto shown = [](std::string_view text) {
        const auto& boxes = pt::MessageBoxesShown();
        return std::any_of(boxes.begin(), boxes.end(),
                           [text](const auto& box) { return box.text == text; });
    };
    // What follows goes by the boxes shown, in this order: refused, never asked, declined,
    // confirmed. In the first three the type must be unchanged; only the last may alter the data.
    const int now = mapdata::Session().databases[std::size_t(db)].type;
    if (shown("Quit the Update dialog before changing the Type of its DataBase")) {
        ++stats_.type_refusals;
        if (now != type)
            failure_ = "the type of a database under an update dialog changed";
        return;
    }
    if (!shown("Changing the Type will Erase Existing Data")) {
        if (now != type)
            failure_ = "the type changed without the question";
        return;
    }
    if (!confirm) {
        if (now != type)
            failure_ = "the type changed although the question was declined";
        return;
    }
    ++stats_.type_changes;
    // The user erased the database: what was stored there is gone with it.
    std::erase_if(expected_, [&](const StoredItem& e) { return e.map == map && e.db == db; });
    const std::string file = map + std::to_string(db) + ".fil";
    // A confirmed change must leave the database file empty, not merely filled with records marked
    // as deleted.
    if (!h_.ReadFile(file).empty())
        failure_ = "the confirmed type change left records in " + file;
}

// The code is judged before the name, so a bad code together with a bad name counts as an invalid
// code only. b % 6 of 4 or 5 gives the codes with a blank or a star; a % 4 of 1 or 3 gives the
// names with a comma or a colon.
void ActionRun::DoNewMap(const Action& x) {
    static constexpr const char* kNames[] = {"New World", "Bad,Name", "Abc Again", "Colon:Map"};
    static constexpr const char* kCodesTyped[] = {"nw", "nw1", "usc", "abc", "n w", "n*"};
    const std::string name = kNames[x.a % 4];
    const std::string code = kCodesTyped[x.b % 6];
    box_detail_ = code;
    const bool valid = code.find_first_of(" *") == std::string::npos;
    if (!valid) {
        when_.insert(When::NewMapInvalidCode);
    } else if (name.find_first_of(",:") != std::string::npos) {
        when_.insert(When::NewMapBadName);
    } else {
        // Which maps the code could share files with is the program's to tell.
        when_.insert(When::NewMapSharesFiles);
        // The files are looked at before the command, because installing the map may create them.
        // A painted map takes precedence over a base file, so just one of the three conditions is
        // added.
        const bool painted = std::filesystem::exists(h_.Path(code + "map.bmp"));
        const bool base = std::filesystem::exists(h_.Path(code + "0.fil"));
        when_.insert(painted ? When::NewMapPaintedFound
                     : base  ? When::NewMapBaseFound
                             : When::NewMapNothingFound);
        if (std::filesystem::exists(h_.Path(code + ".ini")))
            when_.insert(When::NewMapSetupKept);
        extra_owners_.insert(code);
    }
    pt::ResetMessageBoxes();
    // One answer is prepared for a question the installation may ask: Cancel for every third c, OK
    // otherwise. It must be in place before the command runs.
    pt::AnswerMessageBoxes({x.c % 3 == 0 ? IDCANCEL : IDOK});
    std::deque<DialogStep> steps;
    steps.push_back([name](HWND d) { pt::TypeText(d, install_ids::kMapName, name); });
    steps.push_back([code](HWND d) { pt::TypeText(d, install_ids::kMapCode, code); });
    // Uses the bits of c above the lowest two. 0 and 2 press Install, 1 presses Enter and 3 the
    // Quit button, so Esc is never chosen: c = 8 gives 2 and so Install, c = 12 gives 3 and so
    // Quit.
    AddEnding(steps, (x.c >> 2) % 4 == 3 ? 3 : (x.c >> 2) % 2, install_ids::kInstall,
              install_ids::kQuit);
    Menu(cmd::kInitializeNewMap, std::move(steps));
}

// The texts cover zero, letters, the largest 16-bit number and one beyond it, as well as an empty
// and an overlong unit. Both boxes are emptied first so that the typed text stands alone. Nothing
// is compared here afterwards.
void ActionRun::DoSetScale(const Action& x) {
    static constexpr const char* kPixels[] = {"100", "0", "abc", "32767", "99999", "7"};
    static constexpr const char* kUnits[] = {"miles", "", "a unit name over nineteen", "km"};
    const std::string pixels = kPixels[x.a % 6];
    const std::string unit = kUnits[x.b % 4];
    std::deque<DialogStep> steps;
    steps.push_back([pixels](HWND d) {
        SetDlgItemText(d, scale_ids::kPixelsPer, "");
        pt::TypeText(d, scale_ids::kPixelsPer, pixels);
    });
    steps.push_back([unit](HWND d) {
        SetDlgItemText(d, scale_ids::kUnitName, "");
        if (!unit.empty())
            pt::TypeText(d, scale_ids::kUnitName, unit);
    });
    AddEnding(steps, x.c, scale_ids::kOk, scale_ids::kCancel);
    Menu(cmd::kSetScale, std::move(steps));
}

// A print writes its PDF; one aborted at its second band writes none.
void ActionRun::DoPrint(const Action& x) {
    // A PDF left by an earlier print would hide a failed one and would look like the output of an
    // aborted one.
    std::filesystem::remove(h_.Path(kPdf));
    const bool abort = x.a % 4 == 0;
    bool aborted = false;
    if (abort) {
        // Aborting has to happen while the job runs, so the hook clicks control 1 of the Print Map
        // window at band 2, and only once. If that band or the window never comes, aborted stays
        // false and the print is judged as an ordinary one.
        pt::SetPrinterBandHook([&aborted](int band) {
            if (band != 2 || aborted)
                return;
            if (const HWND d = pt::FindWindowByCaption("Print Map")) {
                pt::ClickControl(d, 1);
                aborted = true;
            }
        });
    }
    const bool chosen = Menu(cmd::kPrintMap);
    // The hook refers to the local variable aborted, so it must be removed before any return from
    // this method.
    pt::SetPrinterBandHook(nullptr);
    if (!chosen)
        return;
    const bool written = std::filesystem::exists(h_.Path(kPdf));
    if (aborted) {
        ++stats_.prints_aborted;
        if (written)
            failure_ = "an aborted print wrote " + std::string(kPdf);
        return;
    }
    if (!written || !h_.ReadFile(kPdf).starts_with("%PDF")) {
        failure_ = "Print Map wrote no PDF";
        return;
    }
    ++stats_.prints;
}

// Every third a cancels and leaves the page untouched. Otherwise b sets the orientation, and c
// gives both margins the same 0 to 19 mm: c = 45 gives 5 mm.
void ActionRun::DoPrintSetup(const Action& x) {
    pt::SetPrinterPageSetupAnswer([x](PrinterPage& page) {
        if (x.a % 3 == 0)
            return kPrinterSetupCancel;
        page.landscape = x.b % 2;
        page.left_mm = page.top_mm = static_cast<double>(x.c % 20);
        return kPrinterSetupOk;
    });
    Menu(cmd::kPrintSetup);
    // Takes the answer back so that a later page setup is not given this action's values.
    pt::SetPrinterPageSetupAnswer(nullptr);
}

}  // namespace randomactions
