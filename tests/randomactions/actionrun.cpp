/*
 * Drives a booted program with a list of actions through its menus, controls and mouse input, and
 * reports the first broken rule as text. Play hands each action to Step, which takes a snapshot of
 * the map files, clears the findings of the last action, lets Do carry the action out, updates the
 * counters and the editor state, and then runs the checks. Findings travel from the action to the
 * checks through members, so they must be cleared before Do and read after it. What is known of
 * the open editor and of the stored items lasts from one action to the next.
 */
#include "tests/randomactions/actionrun.h"

#include <algorithm>
#include <filesystem>
#include <iterator>
#include <utility>

#include "mapdata/selection.h"
#include "mapdata/session.h"
#include "mapview/handles.h"
#include "mapview/view.h"
#include "platform/base/profile.h"
#include "platform/message.h"
#include "platform/queue.h"
#include "platform/scrollbar.h"
#include "platform/testing/dialogtesting.h"
#include "platform/testing/printertesting.h"
#include "platform/testing/testing.h"
#include "platform/window.h"
#include "resources/commandids.h"
#include "resources/dialogids.h"
#include "tests/randomactions/actionsupport.h"
#include "toolwindows/miniview.h"

using namespace platform;
namespace pt = platform::testing;

namespace randomactions {

// A counter added to RunStats needs a line here too, or sums over several runs leave it out.
RunStats& RunStats::operator+=(const RunStats& o) {
    stored += o.stored;
    loaded += o.loaded;
    switches += o.switches;
    dialog_opened += o.dialog_opened;
    dialog_closed += o.dialog_closed;
    deleted += o.deleted;
    compactions += o.compactions;
    type_changes += o.type_changes;
    type_refusals += o.type_refusals;
    overlays_saved += o.overlays_saved;
    overlays_loaded += o.overlays_loaded;
    items_left_out += o.items_left_out;
    prints += o.prints;
    prints_aborted += o.prints_aborted;
    greyed += o.greyed;
    boxes += o.boxes;
    keys += o.keys;
    return *this;
}

// The maps and WIN.INI are written before Boot so that the program finds them as it starts. The
// resets come first because message boxes and printer state live outside this object and could
// still hold what an earlier run left.
ActionRun::ActionRun() {
    pt::ResetMessageBoxes();
    pt::ResetPrinterTesting();
    WriteFixtureMaps(h_);
    h_.WriteWinIni(kWinIni);
    main_ = h_.Boot();
    Settle();
}

ActionRun::~ActionRun() {
    pt::ResetPrinterTesting();
}

// Pumps until a round dispatches nothing, but at most five times, so a program that keeps posting
// messages to itself cannot hang the run.
void ActionRun::Settle() {
    for (int i = 0; i < 5 && h_.Pump().dispatched > 0; ++i) {
    }
}

HWND ActionRun::Dialog() const {
    return mapview::Windows().update_dialog;
}

// The map update dialog has the point list; the database update dialog has none.
bool ActionRun::RoadDialog() const {
    return Dialog() && GetDlgItem(Dialog(), road_ids::kPointList) != 0;
}

// A map counts as present when its setup file exists; the result keeps the order of kCodes.
std::vector<std::string> ActionRun::Maps() const {
    std::vector<std::string> maps;
    for (const std::string& code : kCodes) {
        if (std::filesystem::exists(h_.Path(code + ".ini")))
            maps.push_back(code);
    }
    return maps;
}

// The map a file of the working directory belongs to, or "" for the program's own files.
std::string ActionRun::OwnerOf(const std::string& file) const {
    for (const std::string& map : kCodes) {
        if (file == map + ".ini" || file == map + ".idx" || file == map + "map.bmp")
            return map;
        // The size test wants at least one character before the dot: for a code AB, plan.AB is an
        // overlay and a bare .AB is not.
        if (file.size() > map.size() + 1 && file.ends_with("." + map))
            return map;  // an overlay
        // Only digits may stand between the code and .fil: for a code AB, AB12.fil belongs to it,
        // while AB.fil and ABC1.fil do not. The size test must come before all_of, since it keeps
        // the start of the digit range ahead of its end.
        if (file.starts_with(map) && file.ends_with(".fil") && file.size() > map.size() + 4 &&
            std::all_of(file.begin() + static_cast<std::ptrdiff_t>(map.size()), file.end() - 4,
                        [](char c) { return c >= '0' && c <= '9'; }))
            return map;
    }
    return {};
}

mapdata::RecordType ActionRun::TypeOf(const std::string& map, int db) const {
    // A missing key reads as type 0, and TypeOfDatabase then settles the type from that and the
    // database number.
    const int type =
        GetPrivateProfileInt("dbtype", "type" + std::to_string(db), 0, h_.Path(map + ".ini"));
    return mapdata::TypeOfDatabase(db, static_cast<std::int16_t>(type));
}

ActionRun::Snapshot ActionRun::Files() const {
    Snapshot files;
    for (const auto& entry : std::filesystem::directory_iterator(h_.dir())) {
        const std::string name = entry.path().filename().string();
        // Files without an owning map are left out, so changes to the program's own files never
        // count against an action. Subfolders are not searched.
        if (entry.is_regular_file() && !OwnerOf(name).empty())
            files[name] = h_.ReadFile(name);
    }
    return files;
}

// True when the client point of the main window shows the map: no shown child window (the
// ribbon, the mini view, the scale or the legend) lies over it.
bool ActionRun::OnTheMap(Point at) const {
    if (!GetClientRect(main_).Contains(at))
        return false;
    const auto& w = mapview::Windows();
    for (const HWND child : {w.ribbon, w.mini_view, w.scale_window, w.legend_window}) {
        if (child && IsWindowVisible(child) && GetWindowRect(child).Contains(at))
            return false;
    }
    return true;
}

// A point on the map: an item of the selection when `item` asks for one and one is shown (of
// the database the update dialog edits, when it has any), else anywhere on the map.
Point ActionRun::MapPoint(std::uint32_t item, std::uint32_t where) const {
    const auto& all = mapdata::Selection().entries;
    std::vector<mapdata::SelectionEntry> entries;
    // An empty dialog_map_ equals no code, so the filter applies only while the editor's map is
    // also the current one.
    if (Dialog() && dialog_map_ == mapdata::Session().code) {
        std::copy_if(all.begin(), all.end(), std::back_inserter(entries),
                     [this](const mapdata::SelectionEntry& e) { return e.database == dialog_db_; });
    }
    // Reached without a fitting editor or when nothing selected is in its database; the whole
    // selection then serves.
    if (entries.empty())
        entries = all;
    // The low bit of item asks for a selected item and the remaining bits pick which: item 7 with
    // 3 entries gives (7 >> 1) % 3 = 0, the first. An item of 0 therefore means anywhere on the
    // map.
    if ((item & 1) && !entries.empty()) {
        const mapdata::SelectionEntry& e = entries[(item >> 1) % entries.size()];
        // Map coordinates become client ones by dividing by the zoom and taking off the scroll: x
        // 400 at zoom 2 and scroll 50 lands at 150. The lower bound of 1 prevents a division by
        // zero.
        const int z = std::max(mapview::View().zoom, 1);
        const Point at{e.point.x / z - mapview::View().scroll_x,
                       e.point.y / z - mapview::View().scroll_y};
        if (OnTheMap(at))
            return at;
    }
    const Rect client = GetClientRect(main_);
    // Takes up to eight points until one is uncovered. The unsigned arithmetic wraps, so the same
    // inputs give the same points and a run can be replayed. With where 5000 and a client 640
    // wide, x is 5000 % 640 = 520 and y comes from 5000 >> 12 = 1.
    for (std::uint32_t tries = 0; tries < 8; ++tries, where = where * 2654435761u + 1) {
        const Point at{
            static_cast<int>(where % std::uint32_t(std::max(1, client.Width()))),
            static_cast<int>((where >> 12) % std::uint32_t(std::max(1, client.Height())))};
        if (OnTheMap(at))
            return at;
    }
    // The last resort is returned without asking OnTheMap.
    return {client.Width() / 2, client.Height() - 5};
}

// Chooses the command in the menu bar as the user would, with the steps for its dialogs; a
// greyed item cannot be chosen and nothing happens.
bool ActionRun::Menu(int id, std::deque<DialogStep> steps) {
    bool chosen = false;
    // Settling inside the lambda lets messages the command posted run while the dialog steps are
    // still in force. chosen is captured by reference and stays false for a greyed item.
    RunWithDialogSteps(
        [&] {
            chosen = pt::ChooseMenuItem(main_, id);
            if (chosen)
                Settle();
        },
        std::move(steps));
    Settle();
    if (!chosen)
        ++stats_.greyed;
    return chosen;
}

void ActionRun::Press(int id) {
    // A missing dialog or a greyed button makes this a no-op, so callers may press without
    // checking first.
    if (Dialog() && pt::ControlEnabled(Dialog(), id)) {
        pt::ClickControl(Dialog(), id);
        Settle();
    }
}

void ActionRun::Drag(HWND hwnd, Point from, Point to) {
    pt::Mouse(hwnd, pt::MouseAction::LeftDown, from);
    Settle();
    // The moves carry MK_LBUTTON because the button is held. A drag from (10,20) to (30,60) passes
    // through (20,40), so the window sees movement before the end point.
    pt::Mouse(hwnd, pt::MouseAction::Move, {(from.x + to.x) / 2, (from.y + to.y) / 2}, MK_LBUTTON);
    pt::Mouse(hwnd, pt::MouseAction::Move, to, MK_LBUTTON);
    Settle();
    pt::Mouse(hwnd, pt::MouseAction::LeftUp, to);
    Settle();
}

void ActionRun::Do(const Action& x) {
    switch (x.kind) {
        case Kind::Query:
            DoQuery(x);
            break;
        case Kind::WipeClear:
            Menu(cmd::kWipeClear);
            break;
        case Kind::OpenUpdate:
            DoOpenUpdate(x);
            break;
        case Kind::TypeName:
            DoTypeName(x);
            break;
        case Kind::Place:
            if (Dialog()) {
                // When the button is greyed Press does nothing, yet the clicks still follow and
                // may pick up an item; Step looks for that afterwards.
                Press(RoadDialog() ? road_ids::kPlace : add_ids::kPlace);
                // A line gets one to three points, for example b = 5 gives 1 + 5 % 3 = 3; the
                // other editor gets a single click.
                const std::uint32_t clicks = RoadDialog() ? 1 + x.b % 3 : 1;
                for (std::uint32_t i = 0; i < clicks; ++i) {
                    pt::Click(main_, MapPoint(0, x.c + i * 7919));
                    Settle();
                }
            }
            break;
        case Kind::Store:
            DoStore();
            break;
        case Kind::Delete:
            DoDelete(x);
            break;
        case Kind::DeletePoint:
            if (Dialog() && RoadDialog()) {
                const auto entries = pt::ListEntries(Dialog(), road_ids::kPointList);
                if (!entries.empty()) {
                    pt::ClickListEntry(Dialog(), road_ids::kPointList,
                                       static_cast<int>(x.b % entries.size()));
                    Settle();
                    // Asked after the entry is clicked, since the selection may change the
                    // button's state, and before the press, which may change it again.
                    if (pt::ControlEnabled(Dialog(), road_ids::kDeletePoint))
                        dialog_modified_ = true;
                    Press(road_ids::kDeletePoint);
                }
            }
            break;
        case Kind::Quit:
            DoQuit();
            break;
        case Kind::Click:
            pt::Click(main_, MapPoint(x.a, x.b));
            Settle();
            break;
        case Kind::DoubleClick: {
            // Setting the low bit asks for a selected item. The point is worked out once, so both
            // clicks hit the same spot even if the first changes the selection or the scroll.
            const Point at = MapPoint(x.a | 1, x.b);
            pt::Click(main_, at);
            Settle();
            pt::Mouse(main_, pt::MouseAction::LeftDoubleClick, at);
            pt::Mouse(main_, pt::MouseAction::LeftUp, at);
            Settle();
            break;
        }
        case Kind::Zoom:
            // Picks one of five items, kZoomBase + 1 to kZoomBase + 5: a = 7 gives kZoomBase + 3.
            Menu(cmd::kZoomBase + 1 + static_cast<int>(x.a % 5));
            break;
        case Kind::Scroll:
            // An odd a scrolls sideways. Of the four values of b % 4, two go a line up, one a line
            // down and one a page down.
            pt::ClickScrollBar(main_, x.a % 2 ? SB_HORZ : SB_VERT,
                               x.b % 4 == 0   ? SB_PAGEDOWN
                               : x.b % 4 == 1 ? SB_LINEDOWN
                                              : SB_LINEUP);
            Settle();
            break;
        case Kind::ChangeMap:
            DoChangeMap(x);
            break;
        case Kind::SaveOverlay:
            DoSaveOverlay(x);
            break;
        case Kind::SelectOverlay:
            DoSelectOverlay(x);
            break;
        case Kind::SaveSetup:
            Menu(cmd::kSaveSetup);
            break;
        case Kind::FindAddress:
            DoFindAddress(x);
            break;
        case Kind::ToggleOption: {
            // What else reads records on a click or a repaint: the ribbon, labels, names.
            static constexpr int kOptions[] = {cmd::kCommandRibbon,   cmd::kClickOnLabels,
                                               cmd::kShowAllLabels,   cmd::kMiniView,
                                               cmd::kShowScale,       cmd::kShowLegend,
                                               cmd::kShowCoordinates, cmd::kAlternateTools};
            Menu(kOptions[x.a % std::size(kOptions)]);
            break;
        }
        case Kind::SelectDatabase:
            DoSelectDatabase(x);
            break;
        case Kind::DbAttributes:
            DoDbAttributes(x);
            break;
        case Kind::NewMap:
            DoNewMap(x);
            break;
        case Kind::SetScale:
            DoSetScale(x);
            break;
        case Kind::Print:
            DoPrint(x);
            break;
        case Kind::PrintSetup:
            DoPrintSetup(x);
            break;
        case Kind::Range:
            // When a is a multiple of 3 the command is chosen but no drag follows, so the next
            // action meets the program in that state.
            if (Menu(cmd::kSetRange) && x.a % 3 != 0)
                Drag(main_, MapPoint(x.b, x.b), MapPoint(x.c, x.c));
            break;
        case Kind::AreaCopy:
            if (Menu(cmd::kPasteToClipboard))
                Drag(main_, MapPoint(0, x.b), MapPoint(0, x.c));
            break;
        case Kind::MiniViewDrag:
            if (const HWND mini = mapview::Windows().mini_view) {
                const Rect r = toolwindows::Mini().rect;
                const Point from{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
                const Rect client = GetClientRect(mini);
                const Point to{static_cast<int>(x.b % std::max(1, client.Width())),
                               static_cast<int>(x.c % std::max(1, client.Height()))};
                Drag(mini, from, to);
            }
            break;
        case Kind::MainKeys:
            DoMainKeys(x);
            break;
        case Kind::DialogKeys:
            DoDialogKeys(x);
            break;
        case Kind::kCount:
            break;
    }
}

namespace {

// True for the actions that press the left button on the map (Delete's own click is followed
// by Delete itself).
bool PressesOnTheMap(Kind kind) {
    return kind == Kind::Click || kind == Kind::DoubleClick || kind == Kind::Place ||
           kind == Kind::Range || kind == Kind::AreaCopy;
}

}  // namespace

// Plays one action and checks the rules after it.
std::string ActionRun::Step(const Action& x) {
    // Must be taken before Do, as CheckFiles compares it with the files found afterwards.
    const Snapshot before = Files();
    const std::string map_before = mapdata::Session().code;
    // Actions on an open editor may change the map it was opened on, which need not be the current
    // one; the others are held to the map current before the action.
    const bool dialog_action =
        Dialog() && (x.kind == Kind::TypeName || x.kind == Kind::Place || x.kind == Kind::Store ||
                     x.kind == Kind::Delete || x.kind == Kind::DeletePoint ||
                     x.kind == Kind::Quit || x.kind == Kind::DialogKeys);
    std::set<std::string> allowed = {dialog_action && dialog_map_ ? *dialog_map_ : map_before};
    const bool dialog_before = Dialog() != 0;
    when_.clear();
    box_detail_.clear();
    extra_owners_.clear();
    failure_.clear();
    pt::ResetMessageBoxes();
    const auto name_box = [this] {
        return pt::ControlText(Dialog(), RoadDialog() ? road_ids::kNameBox : add_ids::kNameBox);
    };
    // An enabled delete button is the sign that the editor holds a stored record. Both lambdas
    // read the dialog's controls, so call them only while Dialog() is set.
    const auto holding = [this] {
        return pt::ControlEnabled(Dialog(),
                                  RoadDialog() ? road_ids::kDeleteLine : add_ids::kDelete);
    };
    const std::string name_before = Dialog() ? name_box() : "";
    const bool holding_before = Dialog() && holding();

    Do(x);

    // Merged only now because Do fills extra_owners_ while it runs.
    allowed.insert(extra_owners_.begin(), extra_owners_.end());
    stats_.switches += mapdata::Session().code != map_before ? 1 : 0;
    stats_.dialog_opened += !dialog_before && Dialog() ? 1 : 0;
    stats_.dialog_closed += dialog_before && !Dialog() ? 1 : 0;
    stats_.boxes += static_cast<int>(pt::MessageBoxesShown().size());
    if (Dialog() && dialog_map_ && dialog_before && PressesOnTheMap(x.kind) && holding() &&
        (!holding_before || name_box() != name_before)) {
        // A press on the map loaded an item for change, which may be changed or deleted from
        // now on: a click, or a press of Place, Set Range or the area copy whose mode was not
        // on (its button or menu item greyed) and so picked the item under it.
        const std::string loaded = name_box();
        ++stats_.loaded;
        loaded_name_ = loaded;
        // The loaded record may now change legitimately, so its old form is no longer demanded.
        // Every expected item of that name in this database goes, duplicates included.
        std::erase_if(expected_, [&](const StoredItem& e) {
            return e.map == *dialog_map_ && e.db == dialog_db_ && e.record.name == loaded;
        });
    }
    // Comes after the block above, which still needs dialog_map_, and before the checks, so that
    // they see no editor once it has closed.
    if (!Dialog()) {
        dialog_map_.reset();
        loaded_name_.reset();
    }

    // The gravest failures are reported first, since a fatal error or an ended program would make
    // the later findings misleading.
    if (!recorder_.fatals.empty())
        return "fatal error \"" + recorder_.fatals.front() + "\"";
    if (h_.ended())
        return "the program ended";
    if (const std::string boxes = CheckBoxes(x); !boxes.empty())
        return boxes;
    if (!failure_.empty())
        return failure_;
    // All five checks run while the list is built; the first non-empty result in this order is the
    // one reported.
    for (const auto& check : {CheckFiles(before, Files(), allowed), CheckStoredItems(),
                              CheckSelection(), CheckSettings(), CheckMenu()}) {
        if (!check.empty())
            return check;
    }
    return {};
}

// failed_at is written only when a rule breaks during play, so it keeps the caller's value after a
// clean run or a failed start.
std::string ActionRun::Play(const std::vector<Action>& actions, std::size_t* failed_at,
                            const std::function<void(std::size_t index)>& on_action) {
    if (main_ == 0 || h_.ended())
        return "the program did not start";
    for (std::size_t i = 0; i < actions.size(); ++i) {
        if (on_action)
            on_action(i);
        std::string failure = Step(actions[i]);
        if (!failure.empty()) {
            if (failed_at)
                *failed_at = i;
            return "action " + std::to_string(i) + " " + Describe(actions[i]) + ": " + failure;
        }
    }
    // The end of a session: the editor's Quit, then every stored item still there.
    std::string failure = Step({Kind::Quit, 0, 0, 0});
    if (failure.empty())
        failure = CheckStoredItems();
    // A failure in the closing Quit is given the index one past the last action, which tells it
    // apart from a failure in the list itself.
    if (!failure.empty() && failed_at)
        *failed_at = actions.size();
    return failure;
}

}  // namespace randomactions
