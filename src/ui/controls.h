#pragma once

// Builds the eighteen child controls of the main window, runs the first
// comparison and sets the first clock text. Called once from WM_CREATE.
void createControls();

// Captions of the labels and buttons in the current interface language.
void applyLanguageLabels();

// Refills the measure list for the year the year list shows; code (or null)
// chooses the entry to select, the derived item when absent.
void fillMeasureList(const char16_t* code);

// Sets the clock label from the current local time, if the label exists.
void updateClockLabel();
