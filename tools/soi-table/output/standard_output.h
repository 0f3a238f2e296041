#pragma once

// The exit status of a run once it has written its result to standard
// output: status when all of it got there, otherwise 1 after one message on
// standard error (a full disk, a closed pipe), so that a lost result never
// reads as a success.
int standardOutputStatus(int status);
