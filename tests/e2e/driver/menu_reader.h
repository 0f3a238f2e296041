// The menu reader: a hook procedure that the driver places in the
// application's UI thread, since a menu's items cannot be read from another
// process under Wine. Asked with the registered message below, sent to the
// open popup menu window, it writes the items as one JSON text into the named
// shared block, where the driver reads it.
#pragma once

#define FW_MENU_READER_MESSAGE L"Fernwhistle.Driver.ReadMenu"
#define FW_MENU_READER_BLOCK L"Local\\Fernwhistle.Driver.Menu"
#define FW_MENU_READER_PROC "fwMenuReaderHook"

// Bytes of the shared block, the JSON text NUL-terminated within it.
inline constexpr unsigned long fwMenuReaderBlockSize = 65536;
