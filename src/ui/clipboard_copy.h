#pragma once

// Puts appState.lastComparisonText on the clipboard as Unicode text, beside
// appState.lastComparisonHtml as "HTML Format", and reports the outcome in
// the status line; does nothing while the text is empty.
void copyComparison();
