/*
 * Provides the process-wide appState record that the other subsystems share.
 */
#include "ui/app_state.h"

AppState appState;
