#pragma once

// Puts appState.lastComparisonText on the clipboard and reports the outcome in
// the status line; does nothing while the text is empty.
void copyComparison();
