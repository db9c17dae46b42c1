// The update dialogs' actions: open, type, store, delete, quit.
#include "tests/randomactions/actionrun.h"

#include <algorithm>

#include "mapdata/selection.h"
#include "mapdata/session.h"
#include "platform/dialog.h"
#include "platform/testing/dialogtesting.h"
#include "platform/testing/testing.h"
#include "platform/window.h"
#include "resources/commandids.h"
#include "resources/dialogids.h"
#include "tests/randomactions/actionsupport.h"

using namespace platform;
namespace pt = platform::testing;

namespace randomactions {

// The dialog's map and database are recorded only when this command opened it. If one was open
// before, the recorded values still describe that one and must not be overwritten. The database is
// read before the command; the map update always edits database 0.
void ActionRun::DoOpenUpdate(const Action& x) {
    const bool had = Dialog() != 0;
    const int command = x.a % 2 ? cmd::kUpdateMap : cmd::kUpdateDatabase;
    const int db = command == cmd::kUpdateMap ? 0 : mapdata::Session().current_database;
    Menu(command);
    if (!had && Dialog()) {
        dialog_map_ = mapdata::Session().code;
        dialog_db_ = db;
        dialog_modified_ = false;
    }
}

// The percent sign is replaced by a running number, which keeps most names distinct: b = 7 with
// the counter at 12 types "N12|x". The lone "!" has no such sign and uses up no number. The shapes
// aim at the rules in Stored: the deletion mark, the bar and the length.
void ActionRun::DoTypeName(const Action& x) {
    if (!Dialog())
        return;
    const int box = RoadDialog() ? road_ids::kNameBox : add_ids::kNameBox;
    SetDlgItemText(Dialog(), box, "");
    static constexpr const char* kShapes[] = {"N%", "!N%", "N%|x", "!", "N% long name over 19"};
    std::string name = kShapes[x.b % 5];
    if (const auto at = name.find('%'); at != std::string::npos)
        name.replace(at, 1, std::to_string(next_name_++));
    pt::TypeText(Dialog(), box, name);
    if (!RoadDialog()) {
        static constexpr const char* kTexts[] = {"", "one", "a|b", "a text longer than 19 b"};
        // c serves three choices for a site. With c = 10 the second text box (10 % 3 = 1) gets
        // "a|b" (10 >> 2 = 2), and since 10 is a multiple of 5 the link box gets "abc" (10 >> 4 =
        // 0). The three text boxes must have consecutive ids.
        const int text_box = add_ids::kText1Box + static_cast<int>(x.c % 3);
        SetDlgItemText(Dialog(), text_box, "");
        if (const std::string text = kTexts[(x.c >> 2) % 4]; !text.empty())
            pt::TypeText(Dialog(), text_box, text);
        if (x.c % 5 == 0) {
            SetDlgItemText(Dialog(), add_ids::kMapCodeBox, "");
            static constexpr const char* kLinks[] = {"abc", "usc", "nw", "abcdef", "a|"};
            pt::TypeText(Dialog(), add_ids::kMapCodeBox, kLinks[(x.c >> 4) % 5]);
        }
    }
    Settle();
}

// Store: what the boxes hold is what the file must hold, as the writer keeps it.
void ActionRun::DoStore() {
    if (!Dialog() || !dialog_map_)
        return;
    // The expected record is built before the button is pressed, while the boxes still hold what
    // the user entered.
    StoredRecord record;
    if (RoadDialog()) {
        record.name =
            Stored(pt::ControlText(Dialog(), road_ids::kNameBox), mapdata::kNameCapacity, true);
        for (const std::string& entry : pt::ListEntries(Dialog(), road_ids::kPointList)) {
            if (const auto p = ListedPoint(entry))
                record.points.push_back({StoredCoordinate(p->x), StoredCoordinate(p->y)});
        }
        // A road is expected to keep its first 200 points; longer lists are cut, shorter ones stay
        // as they are.
        record.points.resize(std::min<std::size_t>(record.points.size(), 200));
    } else {
        const HWND d = Dialog();
        record.name = Stored(pt::ControlText(d, add_ids::kNameBox), mapdata::kNameCapacity, true);
        for (int i = 0; i < 3; ++i)
            record.texts[std::size_t(i)] =
                Stored(pt::ControlText(d, add_ids::kText1Box + i), mapdata::kNameCapacity, false);
        record.link =
            Stored(pt::ControlText(d, add_ids::kMapCodeBox), mapdata::kLinkCodeCapacity, false);
        // The number is narrowed to 16 bits before the limit applies, unlike a direct call of
        // StoredCoordinate: "31800" is cut to the limit, but "40000" wraps to -25536 and stays
        // negative.
        const auto coordinate = [d](int id) {
            const std::string text = pt::ControlText(d, id);
            return StoredCoordinate(static_cast<std::int16_t>(std::atoi(text.c_str())));
        };
        record.points = {{coordinate(add_ids::kXCoord), coordinate(add_ids::kYCoord)}};
    }
    const std::string said = RoadDialog() ? "DataBase Updated" : "Item Added";
    loaded_name_.reset();
    // Old status lines are dropped so that a success message found below can only come from this
    // press.
    recorder_.status.clear();
    Press(RoadDialog() ? road_ids::kUpdate : add_ids::kEnter);
    for (const auto& [line, text] : recorder_.status) {
        if (line == 1 && text == said) {
            expected_.push_back({*dialog_map_, dialog_db_, record});
            dialog_modified_ = true;
            ++stats_.stored;
        }
    }
}

// Delete marks the loaded record and nothing else: one byte, the first of a live record of
// the name the dialog shows, becomes "!"; a record already marked stays as it was.
void ActionRun::DoDelete(const Action& x) {
    // Compares the file byte by byte before and after the press. The button is enabled only while
    // a record is loaded, so without one an item is clicked first, and the method gives up if that
    // loads nothing.
    if (!Dialog() || !dialog_map_)
        return;
    const int button = RoadDialog() ? road_ids::kDeleteLine : add_ids::kDelete;
    if (!pt::ControlEnabled(Dialog(), button)) {
        // Nothing is loaded: the user clicks an item of the edited database first.
        pt::Click(main_, MapPoint(1 | (x.a << 1), x.b));
        Settle();
        if (!Dialog() || !pt::ControlEnabled(Dialog(), button))
            return;
        ++stats_.loaded;
        loaded_name_ =
            pt::ControlText(Dialog(), RoadDialog() ? road_ids::kNameBox : add_ids::kNameBox);
    }
    // The name read from the record, whatever was typed over it since.
    const std::string loaded = loaded_name_.value_or("");
    // Cleared before the press, since after a delete the dialog no longer stands for that record;
    // the name lives on in the local copy.
    loaded_name_.reset();
    const std::string file = *dialog_map_ + std::to_string(dialog_db_) + ".fil";
    const std::string before = h_.ReadFile(file);
    Press(button);
    dialog_modified_ = true;
    const std::string after = h_.ReadFile(file);
    // Deleting marks in place, so the length must not change. This also lets the loop below
    // compare both texts index by index.
    if (after.size() != before.size()) {
        failure_ = "Delete changed the length of " + file;
        return;
    }
    std::vector<std::size_t> changed;
    for (std::size_t i = 0; i < after.size(); ++i) {
        if (after[i] != before[i])
            changed.push_back(i);
    }
    if (changed.empty() && loaded.starts_with("!"))
        return;  // the loaded record was marked already
    const auto records = ReadRecords(before, TypeOf(*dialog_map_, dialog_db_));
    // The single changed position is looked up as a record offset in the old content, so it must
    // be where a record begins. With no change or several, marked stays null and the check below
    // reports a failure.
    const StoredRecord* marked =
        changed.size() == 1 ? RecordAt(records, static_cast<std::uint32_t>(changed[0])) : nullptr;
    if (!marked || after[changed[0]] != '!' || marked->deleted || marked->name != loaded) {
        failure_ = "Delete of \"" + loaded + "\" changed " + std::to_string(changed.size()) +
                   " bytes of " + file + " instead of marking that record";
        return;
    }
    ++stats_.deleted;
    // The item stored under that name may be the one deleted.
    std::erase_if(expected_, [&](const StoredItem& e) {
        // Items are matched by name, map and database, not by offset. If two stored items share
        // the name, neither is expected any longer, because it cannot be told which one was
        // marked.
        return e.map == *dialog_map_ && e.db == dialog_db_ && e.record.name == marked->name;
    });
}

// Quit or Exit: after changes the file is compacted and the selection released.
void ActionRun::DoQuit() {
    if (!Dialog() || !dialog_map_)
        return;
    // Copies are taken before the press, as the recorded state may change once the dialog has
    // closed.
    const std::string map = *dialog_map_;
    const int db = dialog_db_;
    const bool modified = dialog_modified_;
    Press(RoadDialog() ? road_ids::kExit : add_ids::kQuit);
    // There is nothing to check if the dialog stayed open, or if nothing was stored or deleted in
    // it, for then no compaction is due.
    if (Dialog() || !modified)
        return;
    ++stats_.compactions;
    const std::string file = map + std::to_string(db) + ".fil";
    for (const StoredRecord& r : ReadRecords(h_.ReadFile(file), TypeOf(map, db))) {
        if (r.deleted) {
            failure_ = file + " still holds the deleted record \"" + r.name + "\" at " +
                       std::to_string(r.offset) + " after the editor closed";
            return;
        }
    }
    // Selection entries refer to records by their offset, and compaction moves records. A
    // selection kept past this point could name the wrong ones, so it must be gone or empty.
    if (mapdata::Selection().exists && !mapdata::Selection().entries.empty())
        failure_ = "the selection was kept after the editor compacted " + file;
}

}  // namespace randomactions
