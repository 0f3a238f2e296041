#include <windows.h>

#include "data/table_bytes.h"

void locateTableBytes(const TaxYear& year, const unsigned char*& data, std::uint64_t& size) {
    data = nullptr;
    size = 0;
    // The tables are resources of the executable itself (null module), found
    // under any language; the image stays mapped for the life of the process,
    // so the locked address is used in place and never released.
    HRSRC found = FindResourceW(nullptr, MAKEINTRESOURCEW(year.resourceId), RT_RCDATA);
    if (found == nullptr) return;
    const DWORD bytes = SizeofResource(nullptr, found);
    HGLOBAL loaded = LoadResource(nullptr, found);
    if (loaded == nullptr) return;
    const void* locked = LockResource(loaded);
    if (locked == nullptr) return;
    data = static_cast<const unsigned char*>(locked);
    size = std::uint64_t(bytes);
}
