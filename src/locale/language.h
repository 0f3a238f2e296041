#pragma once

// Chooses appState.spanishUi from the display language and
// appState.formattingLocale from the regional format; never fails.
void detectLanguage();
