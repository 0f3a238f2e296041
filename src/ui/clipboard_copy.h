#pragma once

// Puts appState.lastComparisonText on the clipboard as Unicode text, beside
// the same comparison as "HTML Format" (made from the text and
// appState.lastComparisonValues), and reports the outcome in the status
// line; does nothing while the text is empty.
void copyComparison();
