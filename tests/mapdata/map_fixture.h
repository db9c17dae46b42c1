#pragma once
// A fresh working directory holding the map "usc", with database 3 single-point and database 4
// multi-point, a clean record buffer and a recorder for the reports.

#include <gtest/gtest.h>

#include <string>

#include "platform/base/file.h"
#include "platform/testing/filetesting.h"
#include "shell/state.h"
#include "tests/support/recorder.h"
#include "tests/support/tempdir.h"

inline constexpr int kSiteDb = 3;  // single-point
inline constexpr int kLineDb = 4;  // multi-point

class MapFixture : public ::testing::Test {
protected:
    MapFixture() : cwd_(dir_.path()) {
        App().map_code = "usc";
        Session().databases = {};
        Session().databases[0].type = 0;  // the road file is multi-point whatever the table says
        Session().databases[kSiteDb].type = 0;
        Session().databases[kLineDb].type = 1;
        Record() = RecordBuffer{};
        MapPoints() = MapPointTable{};
    }
    ~MapFixture() override { platform::testing::SetWriteBudget(-1); }

    std::string Path(const std::string& name) const { return dir_.File(name); }

    TempDir dir_;
    ScopedWorkingDir cwd_;
    ReportRecorder reports_;
};
