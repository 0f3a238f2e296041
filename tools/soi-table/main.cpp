#include <fcntl.h>
#include <initializer_list>
#include <unistd.h>

#include "grammar/command_line.h"
#include "locale/language.h"

// A closed standard output or error would hand its descriptor to the next
// file the tool opens, and a result or a message would land in that file.
// /dev/null opened for reading takes the place instead, so that every write
// there fails and the failure is reported as for any lost output.
static void holdClosedStandardStreams() {
    for (const int fd : {STDOUT_FILENO, STDERR_FILENO})
        if (fcntl(fd, F_GETFD) < 0) {
            const int held = open("/dev/null", O_RDONLY);
            if (held >= 0 && held != fd) {
                dup2(held, fd);
                close(held);
            }
        }
}

int main(int argc, char** argv) {
    holdClosedStandardStreams();
    useNeutralFormatting();
    return runCommandLine(argc, argv);
}
