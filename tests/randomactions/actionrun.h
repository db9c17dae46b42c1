#pragma once
// One run of random actions on a freshly booted program over small maps that link to each
// other, every command chosen through the menu bar (a greyed item cannot be chosen). After
// every action the run checks the rules below and stops at the first one broken.
//
// - No fatal error, and the program still runs.
// - Every message box shown is one the action may show in the state it met (expectedboxes.h).
// - Only the map the action was on changed its files (New Map: and the map it installs).
// - Every record file keeps the record format that `tvx check` checks, read as the map's setup
//   file gives its type.
// - Every item and line the program said it stored is in its file whole: name, texts, linked
//   map code and points, as the record writer keeps them.
// - Delete marks the loaded record and changes no other byte; an editor closed after changes
//   leaves its file without deleted records and no selection.
// - Every query item names a record: one starts at its offset in its database and holds its
//   point, and it is a live record unless an update dialog is editing that database.
// - A saved overlay holds the selection's entries byte for byte; a loaded one holds exactly
//   the saved entries that still name their records, and says how many were left out.
// - WIN.INI and every map's setup file parse as settings files; the catalogue stays a list of
//   entries with map codes.
// - Find Address is offered exactly when the map has an address index; the zoom's menu item is
//   checked; a print writes its PDF, an aborted one none.

#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "mapdata/record.h"
#include "mapdata/types.h"
#include "platform/types.h"
#include "tests/randomactions/actions.h"
#include "tests/randomactions/expectedboxes.h"
#include "tests/randomactions/filechecks.h"
#include "tests/support/dialogsteps.h"
#include "tests/support/harness.h"
#include "tests/support/recorder.h"

namespace randomactions {

// What a run did, to show that it went where the faults are.
struct RunStats {
    int stored = 0;         // items and lines the program reported stored
    int loaded = 0;         // clicks after which the update dialog held an item for change
    int switches = 0;       // actions after which another map was current
    int dialog_opened = 0;  // update dialogs opened
    int dialog_closed = 0;  // and closed, by Quit, Exit, Esc or a map switch
    int deleted = 0;        // records marked deleted by Delete
    int compactions = 0;    // editors closed after changes
    int type_changes = 0;   // databases erased by a confirmed type change
    int type_refusals = 0;  // type changes refused while an update dialog edited them
    int overlays_saved = 0;
    int overlays_loaded = 0;  // overlays loaded whole or in part
    int items_left_out = 0;   // overlay items left out for no longer naming their records
    int prints = 0;           // PDFs written
    int prints_aborted = 0;
    int greyed = 0;  // menu items found greyed, which could not be chosen
    int boxes = 0;   // message boxes shown
    int keys = 0;    // key presses
    RunStats& operator+=(const RunStats& other);
};

class ActionRun {
public:
    ActionRun();
    ~ActionRun();
    ActionRun(const ActionRun&) = delete;
    ActionRun& operator=(const ActionRun&) = delete;

    // Plays the actions; stops at the first broken rule and says where ("" when none broke).
    // `failed_at` gets the index of the failing action.
    // `on_action` hears of each action before it is played.
    std::string Play(const std::vector<Action>& actions, std::size_t* failed_at = nullptr,
                     const std::function<void(std::size_t index)>& on_action = {});
    const RunStats& stats() const { return stats_; }

private:
    struct StoredItem {
        std::string map;
        int db = 0;
        StoredRecord record;  // as the record writer keeps it (no offset)
    };
    using Snapshot = std::map<std::string, std::string>;  // file name -> bytes

    void Settle();
    platform::HWND Dialog() const;
    bool RoadDialog() const;
    std::vector<std::string> Maps() const;
    std::string OwnerOf(const std::string& file) const;
    mapdata::RecordType TypeOf(const std::string& map, int db) const;
    Snapshot Files() const;
    bool OnTheMap(platform::Point at) const;
    platform::Point MapPoint(std::uint32_t item, std::uint32_t where) const;

    bool Menu(int id, std::deque<DialogStep> steps = {});
    void Press(int id);
    void Drag(platform::HWND hwnd, platform::Point from, platform::Point to);

    std::string Step(const Action& x);
    void Do(const Action& x);
    void DoQuery(const Action& x);
    void DoOpenUpdate(const Action& x);
    void DoTypeName(const Action& x);
    void DoStore();
    void DoDelete(const Action& x);
    void DoQuit();
    void DoChangeMap(const Action& x);
    void DoSaveOverlay(const Action& x);
    void DoSelectOverlay(const Action& x);
    void DoFindAddress(const Action& x);
    void DoSelectDatabase(const Action& x);
    void DoDbAttributes(const Action& x);
    void DoNewMap(const Action& x);
    void DoSetScale(const Action& x);
    void DoPrint(const Action& x);
    void DoPrintSetup(const Action& x);
    void DoMainKeys(const Action& x);
    void DoDialogKeys(const Action& x);

    std::string CheckBoxes(const Action& x) const;
    std::string CheckFiles(const Snapshot& before, const Snapshot& after,
                           const std::set<std::string>& allowed) const;
    std::string CheckStoredItems() const;
    std::string CheckSelection() const;
    std::string CheckSettings() const;
    std::string CheckMenu() const;

    ProgramHarness h_;
    platform::HWND main_ = 0;
    ReportRecorder recorder_;
    std::optional<std::string> dialog_map_;   // the map the open update dialog was opened on
    int dialog_db_ = 0;                       // and its edited database
    bool dialog_modified_ = false;            // it stored or deleted something
    std::optional<std::string> loaded_name_;  // the name of the record it holds for change
    int next_name_ = 1;
    RunStats stats_;
    std::vector<StoredItem> expected_;

    // What the action found, for the checks after it.
    std::set<When> when_;
    std::string box_detail_;              // the map code New Map named
    std::set<std::string> extra_owners_;  // maps an action may change besides the current
    std::string failure_;                 // a rule the action itself found broken
};

}  // namespace randomactions
