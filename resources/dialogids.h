#pragma once
// Control identifiers of the dialogs, shared by their templates, their procedures and the tests
// that drive them.

// DATABASE, "DataBase Selections": radio buttons 1 to 24 pick the database.
namespace dbselect_ids {
inline constexpr int kFirstDatabase = 1;
inline constexpr int kLastDatabase = 24;
inline constexpr int kAccept = 0;
}  // namespace dbselect_ids

// DBNAME, "Change DB Attributes".
namespace dbname_ids {
inline constexpr int kNameBox = 3;
inline constexpr int kDelete = 5;
inline constexpr int kSinglePoint = 6;
inline constexpr int kMultiPoint = 7;
inline constexpr int kNextSymbol = 20;
inline constexpr int kRedBar = 21;
inline constexpr int kGreenBar = 22;
inline constexpr int kBlueBar = 23;
inline constexpr int kSample = 24;
}  // namespace dbname_ids

// SCALE, the Map Scale dialog.
namespace scale_ids {
inline constexpr int kPixelsPer = 10;
inline constexpr int kUnitName = 11;
inline constexpr int kOk = 12;
inline constexpr int kCancel = 13;
}  // namespace scale_ids

// GUIDE, the Change Map dialog.
namespace guide_ids {
inline constexpr int kMapList = 1001;
inline constexpr int kOk = 1002;
inline constexpr int kCancel = 1003;
}  // namespace guide_ids

// INSTALL, "Initialize New Map".
namespace install_ids {
inline constexpr int kMapName = 101;
inline constexpr int kMapCode = 103;
inline constexpr int kInstall = 107;
inline constexpr int kQuit = 108;
}  // namespace install_ids

// QUERY, "Query " and the database's name, or "Query Map".
namespace query_ids {
inline constexpr int kNameBox = 101;
inline constexpr int kNameList = 102;
inline constexpr int kQuery = 111;
inline constexpr int kCancel = 112;
}  // namespace query_ids

// ADD, "Update " and the database's name: one item of a single-point database.
namespace add_ids {
inline constexpr int kNameBox = 102;
inline constexpr int kText1Box = 103;
inline constexpr int kText2Box = 104;
inline constexpr int kText3Box = 105;
inline constexpr int kMapCodeBox = 120;
inline constexpr int kXCoord = 106;
inline constexpr int kYCoord = 107;
inline constexpr int kPlace = 108;
inline constexpr int kEnter = 110;
inline constexpr int kDelete = 112;
inline constexpr int kQuit = 113;
}  // namespace add_ids

// FIND, "Find Address".
namespace find_ids {
inline constexpr int kNumberBox = 100;
inline constexpr int kStreetBox = 101;
inline constexpr int kStreetList = 102;
inline constexpr int kFind = 111;
inline constexpr int kCancel = 112;
}  // namespace find_ids

// ROAD, the Map Update dialog. Its name box and point list carry the ids that keyboard
// commands use for OK and Cancel: the notifying control tells them apart.
namespace road_ids {
inline constexpr int kNameBox = 1;
inline constexpr int kPointList = 2;
inline constexpr int kUpdate = 3;
inline constexpr int kExit = 4;
inline constexpr int kDeletePoint = 5;
inline constexpr int kDeleteLine = 7;
inline constexpr int kPlace = 8;
}  // namespace road_ids

// OVERLAY, "Select Overlay".
namespace overlay_ids {
inline constexpr int kFileList = 100;
inline constexpr int kOk = 101;
inline constexpr int kCancel = 102;
inline constexpr int kDirectory = 103;
inline constexpr int kNameBox = 105;
inline constexpr int kDelete = 106;
}  // namespace overlay_ids

// SAVEOVER, "Save Overlay".
namespace saveover_ids {
inline constexpr int kNameBox = 103;
inline constexpr int kSave = 104;
inline constexpr int kCancel = 105;
}  // namespace saveover_ids
