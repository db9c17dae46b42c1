#pragma once
// A fresh working directory holding the map "usc", with database 3 single-point and database 4
// multi-point, a record buffer of the test's own and a recorder for the reports.

#include <gtest/gtest.h>

#include <string>

#include "mapdata/mappoints.h"
#include "mapdata/mapwatch.h"
#include "mapdata/session.h"
#include "mapdata/types.h"
#include "platform/base/file.h"
#include "platform/testing/filetesting.h"
#include "tests/support/recorder.h"
#include "tests/support/tempdir.h"

inline constexpr int kSiteDb = 3;  // single-point
inline constexpr int kLineDb = 4;  // multi-point

class MapFixture : public ::testing::Test {
protected:
    MapFixture() : cwd_(dir_.path()) {
        mapdata::Session().code = "usc";
        mapdata::Session().databases = {};
        mapdata::Session().databases[0].type =
            0;  // the road file is multi-point whatever the table says
        mapdata::Session().databases[kSiteDb].type = 0;
        mapdata::Session().databases[kLineDb].type = 1;
        mapdata::MapPoints() = mapdata::MapPointTable{};
        mapdata::StopWatchingMapFiles();
    }
    ~MapFixture() override {
        platform::testing::SetWriteBudget(-1);
        mapdata::StopWatchingMapFiles();
        mapdata::Session().read_only = false;
    }

    std::string Path(const std::string& name) const { return dir_.File(name); }

    TempDir dir_;
    ScopedWorkingDir cwd_;
    ReportRecorder reports_;
    mapdata::RecordBuffer record_;  // what the test writes and reads
};
