// Long random sequences of user actions across the whole program, on two small maps that link
// to each other. After every action: every record file of both maps keeps the record format
// that `tvx check` checks, a map's files change only through an action on that map, and every
// item the program said it stored is still in its file. A failing run prints the shortest
// action list found that still fails.
//
// TERRAVEX_RANDOM_ACTIONS sets the number of actions (default 2000), TERRAVEX_RANDOM_SEED the
// seed (default 11).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <deque>
#include <filesystem>
#include <map>
#include <optional>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "mapdata/record.h"
#include "mapdata/selection.h"
#include "mapdata/session.h"
#include "mapdata/types.h"
#include "mapview/handles.h"
#include "mapview/view.h"
#include "platform/controls.h"
#include "platform/dialog.h"
#include "platform/message.h"
#include "platform/queue.h"
#include "platform/testing/dialogtesting.h"
#include "platform/testing/testing.h"
#include "platform/window.h"
#include "resources/commandids.h"
#include "resources/dialogids.h"
#include "tests/support/dialogsteps.h"
#include "tests/support/harness.h"
#include "tests/support/program_maps.h"
#include "tests/support/recorder.h"
#include "tools/check/recordcheck.h"

using namespace platform;
namespace pt = platform::testing;

namespace {

enum class Kind {
    Query,
    WipeClear,
    OpenUpdate,
    TypeName,
    Place,
    Store,
    Delete,
    DeletePoint,
    Quit,
    Click,
    DoubleClick,
    Zoom,
    Scroll,
    ChangeMap,
    SaveOverlay,
    SelectOverlay,
    SaveSetup,
    FindAddress,
    ToggleOption,
    kCount
};

constexpr const char* kKindNames[] = {
    "Query",         "WipeClear", "OpenUpdate",  "TypeName",     "Place",
    "Store",         "Delete",    "DeletePoint", "Quit",         "Click",
    "DoubleClick",   "Zoom",      "Scroll",      "ChangeMap",    "SaveOverlay",
    "SelectOverlay", "SaveSetup", "FindAddress", "ToggleOption",
};

// One user action; a, b and c choose among its variants, whatever state the program is in.
struct Action {
    Kind kind = Kind::Click;
    std::uint32_t a = 0;
    std::uint32_t b = 0;
    std::uint32_t c = 0;
};

std::string Describe(const Action& action) {
    std::ostringstream out;
    out << kKindNames[static_cast<int>(action.kind)] << "(" << action.a << "," << action.b << ","
        << action.c << ")";
    return out.str();
}

std::vector<Action> RandomActions(std::uint32_t seed, std::size_t count) {
    std::mt19937 rng(seed);
    const auto next = [&rng] { return static_cast<std::uint32_t>(rng()); };
    // The dialog actions come more often, so that long edits happen between the switches.
    const std::vector<std::pair<Kind, int>> weights = {
        {Kind::Query, 6},         {Kind::WipeClear, 2},   {Kind::OpenUpdate, 6},
        {Kind::TypeName, 10},     {Kind::Place, 8},       {Kind::Store, 10},
        {Kind::Delete, 3},        {Kind::DeletePoint, 2}, {Kind::Quit, 2},
        {Kind::Click, 10},        {Kind::DoubleClick, 4}, {Kind::Zoom, 3},
        {Kind::Scroll, 3},        {Kind::ChangeMap, 3},   {Kind::SaveOverlay, 2},
        {Kind::SelectOverlay, 2}, {Kind::SaveSetup, 1},   {Kind::FindAddress, 3},
        {Kind::ToggleOption, 2},
    };
    int total = 0;
    for (const auto& [kind, weight] : weights)
        total += weight;
    std::vector<Action> actions;
    for (std::size_t i = 0; i < count; ++i) {
        int pick = static_cast<int>(next() % static_cast<std::uint32_t>(total));
        Kind kind = Kind::Click;
        for (const auto& [k, weight] : weights) {
            if (pick < weight) {
                kind = k;
                break;
            }
            pick -= weight;
        }
        const std::uint32_t a = next();
        const std::uint32_t b = next();
        const std::uint32_t c = next();
        actions.push_back({kind, a, b, c});
    }
    return actions;
}

// Both maps link to each other: the sites of usc (program_maps.h) and the shops of abc.
constexpr std::string_view kAbcSetup =
    "[setup]\nname=Abcville\nunit=feet\nscale=40\nwidth=800\nheight=600\nZoom=1\n"
    "[DataBase]\ndb1=Shops\n[dbtype]\ntype1=0\n";

void WriteFixtureMaps(const ProgramHarness& h) {
    programmaps::WriteMaps(h);
    h.WriteFile("abc.ini", kAbcSetup);
    h.WriteFile("abc1.fil", testbytes::Site("Corner Shop", "a", "b", "c", "usc", {{300, 200}}) +
                                testbytes::Site("Mill Store", "a", "b", "c", "abc", {{420, 260}}));
    h.WriteFile("guide.ini", "Testland:usc,Abcville:abc");
    // Even numbers 2 to 100 and odd 1 to 99 along Main Street's one segment.
    h.WriteFile("usc.idx", std::string("Main Street||\x02\x00\x64\x00\x01\x00\x63\x00||", 23));
}

const std::vector<std::string> kMaps = {"usc", "abc"};

// The record type of each database as the maps' setup files give it.
mapdata::RecordType TypeOf(const std::string& map, int db) {
    const std::int16_t type = map == "usc" && db == 2 ? 1 : 0;
    return mapdata::TypeOfDatabase(db, type);
}

// The map a file of the working directory belongs to, or "" for the program's own files.
std::string OwnerOf(const std::string& file) {
    for (const std::string& map : kMaps) {
        if (file == map + ".ini" || file == map + ".idx")
            return map;
        if (file.size() > map.size() + 1 && file.ends_with("." + map))
            return map;  // an overlay
        if (file.starts_with(map) && file.ends_with(".fil") && file.size() > map.size() + 4 &&
            std::all_of(file.begin() + static_cast<std::ptrdiff_t>(map.size()), file.end() - 4,
                        [](char c) { return c >= '0' && c <= '9'; }))
            return map;
    }
    return {};
}

using Snapshot = std::map<std::string, std::string>;  // file name -> bytes

struct Expected {
    std::string map;
    int db = 0;
    std::string name;  // as stored
};

// The name as the record file keeps it: cut to 19 bytes, separators and a leading deletion
// mark made blanks, never empty.
std::string StoredName(std::string text) {
    text = text.substr(0, kNameCapacity);
    for (char& c : text) {
        if (c == '|')
            c = ' ';
    }
    if (!text.empty() && text[0] == '!')
        text[0] = ' ';
    return text.empty() ? std::string(" ") : text;
}

std::vector<std::string> LiveNames(const std::string& bytes, mapdata::RecordType type) {
    std::vector<std::string> names;
    const auto* data = reinterpret_cast<const std::byte*>(bytes.data());
    std::size_t offset = 0;
    while (offset < bytes.size()) {
        const auto layout =
            mapdata::SplitRecord(std::span(data + offset, bytes.size() - offset), type);
        if (layout.length == 0)
            break;
        if (bytes[offset] != '!') {
            const auto name = layout.texts[0];
            names.emplace_back(reinterpret_cast<const char*>(name.data()), name.size());
        }
        offset += layout.length;
    }
    return names;
}

// What a run did, to show that it went where the faults are.
struct RunStats {
    int stored = 0;         // items and lines the program reported stored
    int switches = 0;       // actions after which another map was current
    int dialog_opened = 0;  // update dialogs opened
    int dialog_closed = 0;  // and closed, by Quit, Exit or a map switch
};

// One run of actions on a freshly booted program; the first broken rule, or "" for none.
class ActionRun {
public:
    const RunStats& stats() const { return stats_; }

    ActionRun() {
        WriteFixtureMaps(h_);
        h_.WriteWinIni("");
        main_ = h_.Boot();
        Settle();
    }

    // Plays the actions; stops at the first failure and says where.
    std::string Play(const std::vector<Action>& actions, std::size_t* failed_at = nullptr) {
        if (main_ == 0 || h_.ended())
            return "the program did not start";
        for (std::size_t i = 0; i < actions.size(); ++i) {
            std::string failure = Step(actions[i]);
            if (!failure.empty()) {
                if (failed_at)
                    *failed_at = i;
                return "action " + std::to_string(i) + " " + Describe(actions[i]) + ": " + failure;
            }
        }
        // The end of a session: the editor's Quit, then every stored item still there.
        Step({Kind::Quit, 0, 0, 0});
        std::string failure = CheckStoredItems();
        if (!failure.empty() && failed_at)
            *failed_at = actions.size();
        return failure;
    }

private:
    void Settle() {
        for (int i = 0; i < 5 && h_.Pump().dispatched > 0; ++i) {
        }
    }
    HWND Dialog() const { return mapview::Windows().update_dialog; }
    bool RoadDialog() const {
        return dialog_map_ && TypeOf(*dialog_map_, dialog_db_) == mapdata::RecordType::MultiPoint;
    }

    Snapshot Files() const {
        Snapshot files;
        for (const auto& entry : std::filesystem::directory_iterator(h_.dir())) {
            const std::string name = entry.path().filename().string();
            if (entry.is_regular_file() && !OwnerOf(name).empty())
                files[name] = h_.ReadFile(name);
        }
        return files;
    }

    // A point on the map away from the ribbon and the mini view: an item of the selection
    // when `item` asks for one and one is on the screen, else anywhere there.
    Point MapPoint(std::uint32_t item, std::uint32_t where) const {
        const auto& entries = mapdata::Selection().entries;
        if ((item & 1) && !entries.empty()) {
            const SelectionEntry& e = entries[(item >> 1) % entries.size()];
            const int z = std::max(mapview::View().zoom, 1);
            const Point at{e.point.x / z - mapview::View().scroll_x,
                           e.point.y / z - mapview::View().scroll_y};
            if (at.x >= 150 && at.x < 600 && at.y >= 100 && at.y < 400)
                return at;
        }
        return {150 + static_cast<int>(where % 450), 100 + static_cast<int>((where >> 10) % 300)};
    }

    void Command(int id, std::deque<DialogStep> steps = {}) {
        RunWithDialogSteps([&] { SendMessage(main_, WM_COMMAND, WPARAM(id), 0); },
                           std::move(steps));
        Settle();
    }

    void Press(int id) {
        if (Dialog() && pt::ControlEnabled(Dialog(), id)) {
            pt::ClickControl(Dialog(), id);
            Settle();
        }
    }

    void Do(const Action& x) {
        switch (x.kind) {
            case Kind::Query:
                Command(x.a % 2 ? cmd::kQueryMap : cmd::kQueryDatabase, QuerySteps(x));
                break;
            case Kind::WipeClear:
                Command(cmd::kWipeClear);
                break;
            case Kind::OpenUpdate: {
                const bool had = Dialog() != 0;
                const int command = x.a % 2 ? cmd::kUpdateMap : cmd::kUpdateDatabase;
                const int db = command == cmd::kUpdateMap ? 0 : mapdata::Session().current_database;
                Command(command);
                if (!had && Dialog()) {
                    dialog_map_ = mapdata::Session().code;
                    dialog_db_ = db;
                }
                break;
            }
            case Kind::TypeName:
                if (Dialog()) {
                    const int box = RoadDialog() ? road_ids::kNameBox : add_ids::kNameBox;
                    SetDlgItemText(Dialog(), box, "");
                    static constexpr const char* kShapes[] = {"N%", "!N%", "N%|x", "!",
                                                              "N% long name over 19"};
                    std::string name = kShapes[x.b % 5];
                    if (const auto at = name.find('%'); at != std::string::npos)
                        name.replace(at, 1, std::to_string(next_name_++));
                    pt::TypeText(Dialog(), box, name);
                    if (!RoadDialog() && x.c % 3 == 0)
                        pt::TypeText(Dialog(), add_ids::kMapCodeBox, x.c % 2 ? "abc" : "usc");
                    Settle();
                }
                break;
            case Kind::Place:
                if (Dialog()) {
                    Press(RoadDialog() ? road_ids::kPlace : add_ids::kPlace);
                    const std::uint32_t clicks = RoadDialog() ? 1 + x.b % 3 : 1;
                    for (std::uint32_t i = 0; i < clicks; ++i) {
                        pt::Click(main_, MapPoint(0, x.c + i * 7919));
                        Settle();
                    }
                }
                break;
            case Kind::Store:
                if (Dialog()) {
                    const int box = RoadDialog() ? road_ids::kNameBox : add_ids::kNameBox;
                    const std::string name = pt::ControlText(Dialog(), box);
                    const std::string map = *dialog_map_;
                    const int db = dialog_db_;
                    recorder_.status.clear();
                    Press(RoadDialog() ? road_ids::kUpdate : add_ids::kEnter);
                    const std::string said = RoadDialog() ? "DataBase Updated" : "Item Added";
                    for (const auto& [line, text] : recorder_.status) {
                        if (line == 1 && text == said) {
                            expected_.push_back({map, db, StoredName(name)});
                            ++stats_.stored;
                        }
                    }
                }
                break;
            case Kind::Delete:
                Press(RoadDialog() ? road_ids::kDeleteLine : add_ids::kDelete);
                break;
            case Kind::DeletePoint:
                if (Dialog() && RoadDialog()) {
                    const auto entries = pt::ListEntries(Dialog(), road_ids::kPointList);
                    if (!entries.empty()) {
                        pt::ClickListEntry(Dialog(), road_ids::kPointList,
                                           static_cast<int>(x.b % entries.size()));
                        Settle();
                        Press(road_ids::kDeletePoint);
                    }
                }
                break;
            case Kind::Quit:
                Press(RoadDialog() ? road_ids::kExit : add_ids::kQuit);
                break;
            case Kind::Click:
                pt::Click(main_, MapPoint(x.a, x.b));
                Settle();
                break;
            case Kind::DoubleClick: {
                const Point at = MapPoint(x.a | 1, x.b);
                pt::Click(main_, at);
                Settle();
                pt::Mouse(main_, pt::MouseAction::LeftDoubleClick, at);
                pt::Mouse(main_, pt::MouseAction::LeftUp, at);
                Settle();
                break;
            }
            case Kind::Zoom:
                Command(cmd::kZoomBase + 1 + static_cast<int>(x.a % 5));
                break;
            case Kind::Scroll:
                SendMessage(main_, x.a % 2 ? WM_HSCROLL : WM_VSCROLL,
                            x.b % 2 ? SB_LINEDOWN : SB_LINEUP, 0);
                Settle();
                break;
            case Kind::ChangeMap:
                Command(cmd::kChangeMap,
                        {[x](HWND d) {
                             pt::ClickListEntry(d, guide_ids::kMapList, static_cast<int>(x.a % 2));
                         },
                         [x](HWND d) {
                             pt::ClickControl(d, x.b % 4 ? guide_ids::kOk : guide_ids::kCancel);
                         }});
                break;
            case Kind::SaveOverlay:
                Command(cmd::kSaveOverlay,
                        {[x](HWND d) {
                             SetDlgItemText(d, saveover_ids::kNameBox, "");
                             pt::TypeText(d, saveover_ids::kNameBox,
                                          "ov" + std::to_string(x.a % 3));
                         },
                         [](HWND d) { pt::ClickControl(d, saveover_ids::kSave); }});
                break;
            case Kind::SelectOverlay:
                Command(cmd::kSelectOverlay, SelectOverlaySteps(x));
                break;
            case Kind::SaveSetup:
                Command(cmd::kSaveSetup);
                break;
            case Kind::FindAddress:
                Command(cmd::kFindAddress, FindSteps(x));
                break;
            case Kind::ToggleOption: {
                // What else reads records on a click or a repaint: the ribbon, labels, names.
                static constexpr int kOptions[] = {cmd::kCommandRibbon, cmd::kClickOnLabels,
                                                   cmd::kShowAllLabels, cmd::kMiniView};
                Command(kOptions[x.a % 4]);
                break;
            }
            case Kind::kCount:
                break;
        }
    }

    static std::deque<DialogStep> QuerySteps(const Action& x) {
        std::deque<DialogStep> steps;
        const std::uint32_t clicks = x.b % 4;
        for (std::uint32_t i = 0; i < clicks; ++i) {
            steps.push_back([x, i](HWND d) {
                const auto count = pt::ListEntries(d, query_ids::kNameList).size();
                if (count > 0)
                    pt::ClickListEntry(d, query_ids::kNameList,
                                       static_cast<int>((x.c + i * 5) % count));
            });
        }
        if (x.a % 3 == 0)
            steps.push_back([](HWND d) { pt::TypeText(d, query_ids::kNameBox, "L"); });
        switch (x.c % 3) {
            case 0:
                steps.push_back([](HWND d) { pt::ClickControl(d, query_ids::kQuery); });
                break;
            case 1:
                steps.push_back([](HWND d) { pt::DialogKey(d, VK_RETURN); });
                break;
            default:
                steps.push_back([](HWND d) { pt::ClickControl(d, query_ids::kCancel); });
                break;
        }
        return steps;
    }

    static std::deque<DialogStep> FindSteps(const Action& x) {
        static constexpr const char* kStreets[] = {"Main", "main street", "Nowhere", "M", "Elm"};
        const std::string number = std::to_string(x.a % 130);
        const std::string street = kStreets[x.b % 5];
        std::deque<DialogStep> steps;
        steps.push_back([number](HWND d) { pt::TypeText(d, find_ids::kNumberBox, number); });
        steps.push_back([street](HWND d) { pt::TypeText(d, find_ids::kStreetBox, street); });
        if (x.c % 2) {
            steps.push_back([x](HWND d) {
                const auto count = pt::ListEntries(d, find_ids::kStreetList).size();
                if (count > 0)
                    pt::ClickListEntry(d, find_ids::kStreetList, static_cast<int>(x.c % count));
            });
        }
        steps.push_back([](HWND d) { pt::ClickControl(d, find_ids::kFind); });
        steps.push_back([](HWND d) { pt::ClickControl(d, find_ids::kCancel); });
        return steps;
    }

    static std::deque<DialogStep> SelectOverlaySteps(const Action& x) {
        std::deque<DialogStep> steps;
        steps.push_back([x](HWND d) {
            const auto count = pt::ListEntries(d, overlay_ids::kFileList).size();
            if (count > 0)
                pt::ClickListEntry(d, overlay_ids::kFileList, static_cast<int>(x.b % count));
        });
        const int last = x.c % 3 == 0   ? overlay_ids::kDelete
                         : x.c % 3 == 1 ? overlay_ids::kOk
                                        : overlay_ids::kCancel;
        steps.push_back([last](HWND d) { pt::ClickControl(d, last); });
        steps.push_back([](HWND d) { pt::ClickControl(d, overlay_ids::kCancel); });
        return steps;
    }

    // Plays one action and checks the rules after it.
    std::string Step(const Action& x) {
        const Snapshot before = Files();
        const std::string map_before = mapdata::Session().code;
        const bool dialog_action =
            Dialog() &&
            (x.kind == Kind::TypeName || x.kind == Kind::Place || x.kind == Kind::Store ||
             x.kind == Kind::Delete || x.kind == Kind::DeletePoint || x.kind == Kind::Quit);
        const std::string allowed = dialog_action && dialog_map_ ? *dialog_map_ : map_before;
        const bool dialog_before = Dialog() != 0;
        Do(x);
        stats_.switches += mapdata::Session().code != map_before ? 1 : 0;
        stats_.dialog_opened += !dialog_before && Dialog() ? 1 : 0;
        stats_.dialog_closed += dialog_before && !Dialog() ? 1 : 0;
        if (Dialog() && dialog_map_ && (x.kind == Kind::Click || x.kind == Kind::DoubleClick)) {
            // An item loaded for change may be changed or deleted from now on.
            const int box = RoadDialog() ? road_ids::kNameBox : add_ids::kNameBox;
            const std::string loaded = pt::ControlText(Dialog(), box);
            std::erase_if(expected_, [&](const Expected& e) {
                return e.map == *dialog_map_ && e.db == dialog_db_ && e.name == loaded;
            });
        }
        if (!Dialog())
            dialog_map_.reset();

        if (!recorder_.fatals.empty())
            return "fatal error \"" + recorder_.fatals.front() + "\"";
        if (h_.ended())
            return "the program ended";
        const Snapshot after = Files();
        std::set<std::string> names;
        for (const auto& [name, bytes] : before)
            names.insert(name);
        for (const auto& [name, bytes] : after)
            names.insert(name);
        for (const std::string& name : names) {
            const auto b = before.find(name);
            const auto a = after.find(name);
            const bool changed = (b == before.end()) != (a == after.end()) ||
                                 (b != before.end() && a != after.end() && b->second != a->second);
            if (changed && OwnerOf(name) != allowed)
                return name + " changed while the action was on map " + allowed;
        }
        for (const std::string& map : kMaps) {
            for (int db = 0; db < kDatabaseCount; ++db) {
                const std::string name = map + std::to_string(db) + ".fil";
                const auto file = after.find(name);
                if (file == after.end())
                    continue;
                const auto* data = reinterpret_cast<const std::byte*>(file->second.data());
                auto problems = tvx::check::CheckRecordBytes(std::span(data, file->second.size()),
                                                             TypeOf(map, db));
                if (db == 0) {
                    for (tvx::check::FormatProblem& p : tvx::check::CheckRoadPoints(h_.Path(name)))
                        problems.push_back(std::move(p));
                }
                if (!problems.empty())
                    return name + " at " + std::to_string(problems.front().offset) + ": " +
                           problems.front().text;
            }
        }
        return CheckStoredItems();
    }

    std::string CheckStoredItems() const {
        for (const Expected& e : expected_) {
            const std::string file = e.map + std::to_string(e.db) + ".fil";
            const auto names = LiveNames(h_.ReadFile(file), TypeOf(e.map, e.db));
            if (std::find(names.begin(), names.end(), e.name) == names.end())
                return "\"" + e.name + "\", reported stored, is not in " + file;
        }
        return {};
    }

    ProgramHarness h_;
    HWND main_ = 0;
    ReportRecorder recorder_;
    std::optional<std::string> dialog_map_;  // the map the open update dialog was opened on
    int dialog_db_ = 0;                      // and its edited database
    int next_name_ = 1;
    RunStats stats_;
    std::vector<Expected> expected_;
};

std::string PlayFresh(const std::vector<Action>& actions, std::size_t* failed_at = nullptr) {
    pt::ResetMessageBoxes();
    ActionRun run;
    return run.Play(actions, failed_at);
}

// Drops pieces of the failing list, halving the piece, for as long as it still fails.
std::vector<Action> Shrink(std::vector<Action> actions, int budget) {
    for (std::size_t piece = std::max<std::size_t>(actions.size() / 2, 1); budget > 0; piece /= 2) {
        for (std::size_t at = 0; at < actions.size() && budget > 0;) {
            std::vector<Action> shorter = actions;
            shorter.erase(shorter.begin() + static_cast<std::ptrdiff_t>(at),
                          shorter.begin() +
                              static_cast<std::ptrdiff_t>(std::min(at + piece, shorter.size())));
            --budget;
            std::size_t failed_at = 0;
            if (!PlayFresh(shorter, &failed_at).empty()) {
                shorter.resize(std::min(shorter.size(), failed_at + 1));
                actions = std::move(shorter);
            } else {
                at += piece;
            }
        }
        if (piece == 1)
            break;
    }
    return actions;
}

std::uint32_t FromEnvironment(const char* name, std::uint32_t fallback) {
    const char* text = std::getenv(name);
    return text && *text ? static_cast<std::uint32_t>(std::strtoul(text, nullptr, 10)) : fallback;
}

TEST(RandomActions, NoSequenceBreaksAMap) {
    const std::uint32_t seed = FromEnvironment("TERRAVEX_RANDOM_SEED", 11);
    const std::uint32_t count = FromEnvironment("TERRAVEX_RANDOM_ACTIONS", 2000);
    std::vector<Action> actions = RandomActions(seed, count);
    std::size_t failed_at = 0;
    std::string failure;
    {
        pt::ResetMessageBoxes();
        ActionRun run;
        failure = run.Play(actions, &failed_at);
        const RunStats& stats = run.stats();
        std::cout << "[ RANDOM   ] " << count << " actions from seed " << seed << ": "
                  << stats.stored << " stored, " << stats.switches << " map switches, "
                  << stats.dialog_opened << " update dialogs opened, " << stats.dialog_closed
                  << " closed\n";
        // A run that never stores or switches would check nothing of what it is for.
        EXPECT_GT(stats.stored, 0);
        EXPECT_GT(stats.switches, 0);
    }
    if (failure.empty())
        return;
    actions.resize(std::min(actions.size(), failed_at + 1));
    const std::vector<Action> shortest = Shrink(actions, 400);
    std::ostringstream list;
    for (const Action& action : shortest)
        list << "  " << Describe(action) << "\n";
    ADD_FAILURE() << "seed " << seed << ": " << failure << "\nshortest failing list ("
                  << shortest.size() << " actions): " << PlayFresh(shortest) << "\n"
                  << list.str();
}

}  // namespace
