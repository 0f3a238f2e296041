#include "compare/origin_marks.h"

const UiText& headerSubtitle(TableOrigin selectedYearOrigin) {
    switch (selectedYearOrigin) {
    case TableOrigin::published: return texts::subtitle;
    case TableOrigin::publishedUnverified: return texts::unverifiedSubtitle;
    case TableOrigin::standIn: break;
    }
    return texts::standInSubtitle;
}

const char16_t* copySourceField(TableOrigin origin) {
    switch (origin) {
    case TableOrigin::published: return texts::sourceField;
    case TableOrigin::publishedUnverified: return texts::unverifiedSourceField;
    case TableOrigin::standIn: break;
    }
    return texts::standInSourceField;
}

const char16_t* originNote(TableOrigin origin) {
    switch (origin) {
    case TableOrigin::published: return nullptr;
    case TableOrigin::publishedUnverified: return texts::unverifiedNote;
    case TableOrigin::standIn: break;
    }
    return texts::standInNote;
}
