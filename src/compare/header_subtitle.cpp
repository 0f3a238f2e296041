#include "compare/header_subtitle.h"

const UiText& headerSubtitle(TableOrigin selectedYearOrigin) {
    return selectedYearOrigin == TableOrigin::published ? texts::subtitle : texts::standInSubtitle;
}
