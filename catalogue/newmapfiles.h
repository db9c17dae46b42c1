#pragma once
// The files that make a new map: its setup file and, for a map without roads yet, a road file
// holding one default record. Written in the working directory, named by a map code that the
// caller has checked.

#include <optional>
#include <string>
#include <string_view>

namespace catalogue {

// Record files are the code followed by the database number, so two codes can name the same
// file: "ab1" + "0.fil" is "ab" + "10.fil". Gives the code of a map in the working directory
// (its setup file or its road file exists) one of whose record files would be one of the record
// files of `code`; nullopt when there is none.
std::optional<std::string> MapSharingRecordFiles(std::string_view code);

// Writes the [setup] section of a new map: name, unit "<none>", bitmap 1 for a painted map
// (else 0), Zoom 1, scale 1, height 1341, width 1650, in that order, written whole in one
// rewrite. False when it could not be written; the file is then as it was.
bool WriteNewMapSetup(std::string_view code, std::string_view name, bool painted);

// Creates the road file "<code>0.fil" holding the one record "default" with the single point
// (1, 1). The file is written beside its place and renamed into it, so it never exists half
// written. False when it could not be written.
bool CreateDefaultRoadFile(std::string_view code);

}  // namespace catalogue
