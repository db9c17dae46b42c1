#pragma once
// The notes as plain text, for an output that is no terminal (a file or a pipe): what each
// page says, without colours or escape codes and without waiting for keys.

#include <string>

namespace insnotes {

// Lines 1 to 23 of every page (line 24 only asks for a key), each without its trailing
// blanks; a page's blank lines at its start and end left out, and a line holding a form feed
// between pages.
std::string PlainNotes();

}  // namespace insnotes
