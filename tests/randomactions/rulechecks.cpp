// The rules an action run checks after every action.
#include "tests/randomactions/actionrun.h"

#include <algorithm>
#include <filesystem>
#include <map>

#include "mapdata/selection.h"
#include "mapdata/session.h"
#include "mapview/view.h"
#include "platform/testing/testing.h"
#include "resources/commandids.h"
#include "tests/randomactions/actionsupport.h"
#include "tools/check/recordcheck.h"

using namespace platform;
namespace pt = platform::testing;

namespace randomactions {

// Every box in the list is judged by the current action's kind, when_ and box_detail_, so both
// members must be filled in for this action before the check.
std::string ActionRun::CheckBoxes(const Action& x) const {
    for (const pt::MessageBoxRecord& box : pt::MessageBoxesShown()) {
        if (!ExpectedBox(x.kind, when_, box.caption, box.text, box_detail_))
            return "an unexpected message box \"" + box.caption + "\": \"" + box.text + "\"";
    }
    return {};
}

std::string ActionRun::CheckFiles(const Snapshot& before, const Snapshot& after,
                                  const std::set<std::string>& allowed) const {
    // The names of both snapshots are joined so that a file created or removed by the action is
    // looked at too, not just one whose bytes differ.
    std::set<std::string> names;
    for (const auto& [name, bytes] : before)
        names.insert(name);
    for (const auto& [name, bytes] : after)
        names.insert(name);
    for (const std::string& name : names) {
        const auto b = before.find(name);
        const auto a = after.find(name);
        // A file has changed if it is in just one snapshot, or in both with different bytes.
        const bool changed = (b == before.end()) != (a == after.end()) ||
                             (b != before.end() && a != after.end() && b->second != a->second);
        if (changed && !allowed.contains(OwnerOf(name)))
            return name + " changed while the action was on map " + *allowed.begin();
    }
    // Record files are checked whether or not they changed, so damage in a map the action did not
    // touch is reported as well.
    for (const auto& [name, bytes] : after) {
        if (!name.ends_with(".fil"))
            continue;
        const std::string map = OwnerOf(name);
        // The database number stands between the map code and the 4 characters of ".fil": for map
        // "abc" and "abc12.fil", 9 - 3 - 4 leaves 2 characters, giving 12.
        const int db = std::atoi(name.substr(map.size(), name.size() - map.size() - 4).c_str());
        const auto* data = reinterpret_cast<const std::byte*>(bytes.data());
        auto problems =
            tvx::check::CheckRecordBytes(std::span(data, bytes.size()), TypeOf(map, db));
        // Database 0 gets a further check on its road points. That one is given the file's path
        // and not the snapshot's bytes, so `after` must show the files as they are now for both
        // checks to judge the same content.
        if (db == 0) {
            for (tvx::check::FormatProblem& p : tvx::check::CheckRoadPoints(h_.Path(name)))
                problems.push_back(std::move(p));
        }
        if (!problems.empty())
            return name + " at " + std::to_string(problems.front().offset) + ": " +
                   problems.front().text;
    }
    return {};
}

// Each item reported stored must have an undeleted record in its own file that SameRecord accepts;
// a deleted copy does not count. Two equal items are both satisfied by one such record.
std::string ActionRun::CheckStoredItems() const {
    for (const StoredItem& e : expected_) {
        const std::string file = e.map + std::to_string(e.db) + ".fil";
        const auto records = ReadRecords(h_.ReadFile(file), TypeOf(e.map, e.db));
        if (std::none_of(records.begin(), records.end(), [&](const StoredRecord& r) {
                return !r.deleted && SameRecord(r, e.record);
            }))
            return "\"" + e.record.name + "\" with " + std::to_string(e.record.points.size()) +
                   " points, reported stored, is not in " + file + " whole";
    }
    return {};
}

std::string ActionRun::CheckSelection() const {
    const auto& selection = mapdata::Selection();
    if (!selection.exists)
        return {};
    const std::string code = mapdata::Session().code;
    // Each database file is read and split once, when the first entry naming it turns up. Later
    // entries reuse the records, and the pointer from RecordAt stays good because the stored
    // vector is not changed again.
    std::map<int, std::vector<StoredRecord>> files;
    for (std::size_t i = 0; i < selection.entries.size(); ++i) {
        const mapdata::SelectionEntry& e = selection.entries[i];
        const std::string where = "query item " + std::to_string(i + 1) + " of database " +
                                  std::to_string(e.database) + " at " + std::to_string(e.record);
        // This has to come before the number is used to build a file name and to ask for the
        // record type.
        if (e.database < 0 || e.database >= mapdata::kDatabaseCount)
            return where + " names no database";
        if (!files.contains(e.database))
            files[e.database] = ReadRecords(h_.ReadFile(code + std::to_string(e.database) + ".fil"),
                                            TypeOf(code, e.database));
        const StoredRecord* r = RecordAt(files[e.database], e.record);
        if (!r)
            return where + " names no record";
        // The entry's point must equal one of the record's points exactly; being near one is not
        // enough.
        if (std::find(r->points.begin(), r->points.end(), e.point) == r->points.end())
            return where + " is not a point of \"" + r->name + "\"";
        // An entry may name a deleted record only while the update dialog is open on this same map
        // and database. The deletion test comes last, so even then the record must exist and hold
        // the point.
        const bool editing = Dialog() && dialog_map_ == code && dialog_db_ == e.database;
        if (r->deleted && !editing)
            return where + " names the deleted record \"" + r->name + "\"";
    }
    return {};
}

// Checks win.ini and the settings file of each map by the same rules, then guide.ini by the
// catalogue's. The file name is put in front of the problem, since the problem text gives at most
// a line or entry.
std::string ActionRun::CheckSettings() const {
    std::vector<std::string> files = {"win.ini"};
    for (const std::string& map : Maps())
        files.push_back(map + ".ini");
    for (const std::string& file : files) {
        if (const std::string problem = SettingsProblem(h_.ReadFile(file)); !problem.empty())
            return file + ": " + problem;
    }
    if (const std::string problem = CatalogueProblem(h_.ReadFile("guide.ini")); !problem.empty())
        return "guide.ini: " + problem;
    return {};
}

// Compares the menu with the state behind it: the address index file on disk and the view's zoom
// factor.
std::string ActionRun::CheckMenu() const {
    const std::string code = mapdata::Session().code;
    const auto find = pt::MenuItem(main_, cmd::kFindAddress);
    const bool index = std::filesystem::exists(h_.Path(code + ".idx"));
    // Both directions count: the item offered without an index is a breach, and so is the item
    // greyed with one. An item that is not found fails too and is worded as greyed.
    if (!find || find->enabled != index)
        return std::string("Find Address is ") + (find && find->enabled ? "offered" : "greyed") +
               " on map " + code + (index ? ", which has" : ", which has no") + " address index";
    // The zoom commands are numbered from kZoomBase by factor, so factor 3 is looked up as
    // kZoomBase + 3. Only the item of the current factor is examined.
    const auto zoom = pt::MenuItem(main_, cmd::kZoomBase + mapview::View().zoom);
    if (!zoom || !zoom->checked)
        return "the menu does not check zoom factor " + std::to_string(mapview::View().zoom);
    return {};
}

}  // namespace randomactions
