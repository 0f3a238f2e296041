#pragma once

// The tool's exit statuses, as its usage lists them: 0 done, and these.

// The data or the files say no; one line on standard error says why.
inline constexpr int dataSaysNoStatus = 1;

// A usage error, named in one line on standard error.
inline constexpr int usageErrorStatus = 2;
