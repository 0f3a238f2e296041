// The menu reader: a hook procedure that the driver places in another
// process's UI thread, since menus and tooltips cannot be read from another
// process under Wine. Sent the registered message below, to the open popup
// menu window it writes the menu's items, to any other window the texts of
// the tooltips of that window's thread (the taskbar's icon tips), as one
// JSON text into the named shared block, where the driver reads it.
#pragma once

#define FW_MENU_READER_MESSAGE L"Fernwhistle.Driver.ReadMenu"
#define FW_MENU_READER_BLOCK L"Local\\Fernwhistle.Driver.Menu"
#define FW_MENU_READER_PROC "fwMenuReaderHook"

// Bytes of the shared block, the JSON text NUL-terminated within it.
inline constexpr unsigned long fwMenuReaderBlockSize = 65536;
