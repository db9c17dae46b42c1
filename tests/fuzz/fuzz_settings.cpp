// Settings files: read every section and key (as text and as a number, through a snapshot and
// directly, which must agree), then write a key back (a new one and an existing one) and check
// that the value written reads back and every other entry stays.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/base/profile.h"
#include "tests/fuzz/fuzz_support.h"
#include "tests/fuzz/inimutator.h"

namespace {

struct Seen {
    std::string section;
    std::string key;
    std::string value;
};

// The entries of the first sections, each a look-up of its own (the checks re-read the file
// for each; a few dozen are enough to see a write that moved or changed one).
std::vector<Seen> Everything(const std::string& path) {
    std::vector<Seen> all;
    const auto names = platform::GetPrivateProfileSectionNames(path);
    for (std::size_t i = 0; i < names.size() && i < 8; ++i) {
        for (const platform::ProfileEntry& e : platform::GetPrivateProfileSection(names[i], path)) {
            if (all.size() < 48)
                all.push_back({names[i], e.key, e.value});
        }
    }
    return all;
}

bool Same(std::string_view a, std::string_view b) {
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; };
        if (lower(a[i]) != lower(b[i]))
            return false;
    }
    return true;
}

// Writes `key` = `value` into `section` and checks what a reader sees afterwards.
void WriteAndCheck(const std::string& path, const std::string& section, const std::string& key,
                   const std::string& value) {
    const std::vector<Seen> before = Everything(path);
    const platform::ProfileSnapshot snapshot(path);
    for (const Seen& s : before) {
        if (snapshot.String(s.section, s.key, "\x01") != s.value)
            fuzz::Fail("the snapshot reads another value");
        if (snapshot.Int(s.section, s.key, -7) != platform::ProfileIntFromText(s.value, -7))
            fuzz::Fail("the snapshot reads another number");
    }
    if (!before.empty() &&
        platform::GetPrivateProfileInt(before.front().section, before.front().key, -7, path) !=
            platform::ProfileIntFromText(before.front().value, -7))
        fuzz::Fail("a number read directly differs from its text");
    if (!platform::WritePrivateProfileString(section, key, value, path))
        return;
    if (platform::GetPrivateProfileString(section, key, "\x01", path) != value)
        fuzz::Fail("the value written does not read back");
    for (const Seen& s : before) {
        if (Same(s.section, section) && Same(s.key, key))
            continue;
        if (platform::GetPrivateProfileString(s.section, s.key, "\x01", path) != s.value)
            fuzz::Fail("a write changed another entry");
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::EnterScratchFolder();
    const std::string path = "fz.ini";
    fuzz::WriteInput(path, data, size);
    const std::vector<Seen> all = Everything(path);
    // A value the writer can store as it is: no line break, no blanks or quotes around it.
    const std::string value = "v" + std::to_string(size);
    WriteAndCheck(path, "terravex", "MiniWnd", value);
    if (!all.empty()) {
        const Seen& first = all.front();
        WriteAndCheck(path, first.section, first.key, value);
        WriteAndCheck(path, first.section, "added", value);
        platform::DeletePrivateProfileKey(first.section, first.key, path);
        platform::DeletePrivateProfileSection(first.section, path);
    }
    platform::GetPrivateProfileInt("terravex", "code", 7, path);
    return 0;
}

extern "C" std::size_t LLVMFuzzerCustomMutator(std::uint8_t* data, std::size_t size,
                                               std::size_t max_size, unsigned seed) {
    return fuzz::MutateIniLines(data, size, max_size, seed);
}
