/*
 * Checks that the header subtitle follows both the table's origin and the interface language, with
 * synthetic data captioned as such.
 */
#include <gtest/gtest.h>

#include <string>

#include "compare/header_subtitle.h"

namespace {

// The band says "IRS" only over a published table.
TEST(HeaderSubtitle, MarksAStandInTableInBothLanguages) {
    const struct {
        TableOrigin origin;
        bool spanishUi;
        std::u16string subtitle;
    } cases[] = {
        {TableOrigin::published, false, u"IRS income comparison"},
        {TableOrigin::published, true, u"Comparaci\u00F3n de ingresos del IRS"},
        {TableOrigin::standIn, false, u"Synthetic test data, not IRS figures"},
        {TableOrigin::standIn, true, u"Datos de prueba sint\u00E9ticos, no del IRS"},
    };
    // A failure prints the language flag; the expected text beside it tells which origin was asked
    // for.
    for (const auto& c : cases)
        EXPECT_EQ(inLanguage(headerSubtitle(c.origin), c.spanishUi), c.subtitle) << c.spanishUi;
}

}  // namespace
