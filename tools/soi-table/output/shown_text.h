#pragma once

#include <string>
#include <string_view>

// Outside text as a message shows it. Bytes that are no well-formed UTF-8
// and control characters (a line end, ESC, BEL) are shown as U+FFFD each, so
// the message stays one line and nothing of it reaches the terminal as a
// command.

// A word of the user's: quoted, and cut to 80 characters with "…".
std::string quotedWord(const std::string& word);

// A file or folder name: past 200 characters its middle gives way to "…",
// so that both its start and its file name stay in view.
std::string shownPath(std::string_view path);

// The same for a file operand that may be "-": "standard input" then.
std::string shownInputPath(std::string_view path);
