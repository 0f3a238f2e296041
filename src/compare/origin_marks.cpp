#include "compare/origin_marks.h"

#include <iterator>

namespace {
struct OriginMarks {
    const UiText& subtitle;
    const char16_t* sourceField;
    const char16_t* note;
};
}  // namespace

// In the order of TableOrigin, strongest first.
static const OriginMarks marksByOrigin[] = {
    {texts::subtitle, texts::sourceField, nullptr},
    {texts::unverifiedSubtitle, texts::unverifiedSourceField, texts::unverifiedNote},
    {texts::standInSubtitle, texts::standInSourceField, texts::standInNote},
};
static_assert(std::size(marksByOrigin) == static_cast<std::size_t>(TableOrigin::standIn) + 1);

static const OriginMarks& marksOf(TableOrigin origin) { return marksByOrigin[static_cast<std::size_t>(origin)]; }

const UiText& headerSubtitle(TableOrigin selectedYearOrigin) { return marksOf(selectedYearOrigin).subtitle; }

const char16_t* copySourceField(TableOrigin origin) { return marksOf(origin).sourceField; }

const char16_t* originNote(TableOrigin origin) { return marksOf(origin).note; }
