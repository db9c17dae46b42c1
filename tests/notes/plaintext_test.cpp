// The notes as plain text: what insnotes writes when its output is no terminal.
#include "notes/plaintext.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "notes/pages.h"

// POSIX leaves it to the program to declare this. It is passed on so that the child runs with the
// environment of the test.
extern char** environ;

namespace insnotes {
namespace {

// Newlines are removed, and one at the very end adds no empty line: "a\n\nb\n" gives "a", "" and
// "b".
std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        lines.push_back(line);
    }
    return lines;
}

TEST(PlainNotes, EveryTextOfEveryPageButTheKeyPromptsInOrder) {
    const std::string notes = PlainNotes();
    std::size_t at = 0;
    for (const Page& page : Pages()) {
        for (const Text& text : page.texts) {
            if (text.line == kPageLines) {
                EXPECT_EQ(notes.find(text.text), std::string::npos) << text.text;
                continue;
            }
            // Each text follows the one before it, at its column.
            const std::string line = std::string(text.column - 1, ' ') + std::string(text.text);
            const std::size_t found = notes.find(line, at);
            ASSERT_NE(found, std::string::npos) << text.text << " missing or out of order";
            // The blanks in front would also match inside a deeper indent, so the match has to
            // begin a line; that makes the column exact.
            EXPECT_TRUE(found == 0 || notes[found - 1] == '\n') << text.text;
            at = found + line.size();
        }
    }
}

// A form feed stands on a line of its own between two pages, so four pages have three. The other
// lines are printable ASCII, at most 80 wide and without the padding a screen line has.
TEST(PlainNotes, PlainLinesAndAFormFeedBetweenPages) {
    const std::string notes = PlainNotes();
    int breaks = 0;
    for (const std::string& line : Lines(notes)) {
        if (line == "\f") {
            ++breaks;
            continue;
        }
        EXPECT_LE(line.size(), 80u) << line;
        EXPECT_FALSE(line.ends_with(' ')) << line;
        for (const char c : line) {
            EXPECT_TRUE(c >= ' ' && c <= '~') << "byte " << int(static_cast<unsigned char>(c));
        }
    }
    EXPECT_EQ(breaks, static_cast<int>(Pages().size()) - 1);
    EXPECT_TRUE(notes.starts_with("QVR NOTES\n"));
    EXPECT_TRUE(notes.ends_with(" double-clicking its icon.\n"));
    // No page begins or ends with an empty line.
    EXPECT_EQ(notes.find("\n\n\f"), std::string::npos);
    // The first newline ends the form feed's own line; a second one would be an empty line at the
    // top of the page.
    EXPECT_EQ(notes.find("\f\n\n"), std::string::npos);
}

// Runs the real insnotes with its input from /dev/null and its output into `output`; the exit
// status and what it wrote on stderr.
struct ProgramResult {
    // Stays -1 if the temporary file cannot be made or the program does not start, which no exit
    // status can equal.
    int status = -1;
    std::string err;
};

// The messages go to a temporary file and not a pipe, so the child cannot block on a full pipe
// while the parent waits for it to end.
ProgramResult RunInto(const char* output) {
    // An array and not a pointer to a literal, because mkstemp writes the chosen name over the
    // X's.
    char err_name[] = "/tmp/insnotes-err-XXXXXX";
    const int err_fd = mkstemp(err_name);
    ProgramResult run;
    if (err_fd < 0) {
        return run;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, output, O_WRONLY | O_CREAT | O_TRUNC,
                                     0600);
    posix_spawn_file_actions_adddup2(&actions, err_fd, STDERR_FILENO);
    char name[] = "insnotes";
    char* argv[] = {name, nullptr};
    pid_t pid = -1;
    if (posix_spawn(&pid, INSNOTES_PROGRAM, &actions, nullptr, argv, environ) == 0) {
        int status = 0;
        waitpid(pid, &status, 0);
        // An end by signal is reported as shells do it, as 128 plus the signal number: signal 11
        // gives 139.
        run.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    }
    posix_spawn_file_actions_destroy(&actions);
    close(err_fd);
    // Opened by name after the child has ended, so it reads from the start whatever position the
    // child left.
    std::ifstream in(err_name);
    run.err.assign(std::istreambuf_iterator<char>(in), {});
    std::remove(err_name);
    return run;
}

TEST(PlainNotes, TheProgramWritesThemIntoAFileWithoutEscapeCodes) {
    char name[] = "/tmp/insnotes-out-XXXXXX";
    const int fd = mkstemp(name);
    ASSERT_GE(fd, 0);
    // The descriptor served to reserve a unique name; the child opens the file again itself and
    // empties it.
    close(fd);
    const ProgramResult run = RunInto(name);
    std::ifstream in(name);
    const std::string written(std::istreambuf_iterator<char>(in), {});
    // The file is deleted before the checks, so a failed one leaves nothing behind.
    std::remove(name);
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(written.find('\x1b'), std::string::npos);
    EXPECT_EQ(written, PlainNotes());
}

// Linux's /dev/full can be opened like a file but fails every write with ENOSPC, whose text ends
// the expected message.
TEST(PlainNotes, AnOutputThatCannotBeWrittenFailsWithAMessage) {
    const ProgramResult run = RunInto("/dev/full");
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err, "insnotes cannot write the notes: No space left on device\n");
}

}  // namespace
}  // namespace insnotes
