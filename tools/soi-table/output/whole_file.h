#pragma once

#include <cstddef>
#include <cstdio>
#include <string>

// A file written under a temporary name beside its final one and renamed
// into place only when complete, so a failed run leaves nothing behind and
// a file already at the path stays as it was. "-" is standard output, which
// is written as it goes. One that goes out of scope unfinished, whatever
// stopped it, removes its temporary file without a message.
struct WholeFileWriter {
    std::FILE* file = nullptr;
    std::string temporaryPath;
    std::string finalPath;
    bool toStandardOutput = false;

    WholeFileWriter() = default;
    WholeFileWriter(const WholeFileWriter&) = delete;
    WholeFileWriter& operator=(const WholeFileWriter&) = delete;
    ~WholeFileWriter();
};

// Each reports "PATH: cannot ...: REASON" on stderr and removes the
// temporary file when it fails; after a failure the writer takes no more.
// Standard output's failures are left to the one report of a lost result
// that every verb's output gets.
bool beginWholeFile(WholeFileWriter& writer, const char* path);
bool appendToWholeFile(WholeFileWriter& writer, const void* bytes, std::size_t size);
bool finishWholeFile(WholeFileWriter& writer);

// The whole file at once, left untouched when it already holds these very
// bytes, so that what is built from it is redone only for a change.
bool writeWholeFileUnlessSame(const std::string& path, const void* bytes, std::size_t size);
