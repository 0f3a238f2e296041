#pragma once

// Rebuilds the column titles, rows, status, stored clipboard text and the Copy
// button from the current selections (Windows binding over the pure builder).
void refreshComparison();
