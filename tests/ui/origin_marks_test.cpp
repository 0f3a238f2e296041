#include <gtest/gtest.h>

#include <string>

#include "compare/origin_marks.h"

namespace {

// "IRS" alone only over a published table: the header band in both
// languages, the copy's source field and the table tool's note.
TEST(OriginMarks, EachOriginIsMarkedAsWhatItIs) {
    const struct {
        TableOrigin origin;
        std::u16string english, spanish, sourceField;
        const char16_t* note;
    } cases[] = {
        {TableOrigin::published, u"IRS income comparison", u"Comparaci\u00F3n de ingresos del IRS", u"IRS SOI",
         nullptr},
        {TableOrigin::publishedUnverified, u"IRS files, checksums not verified",
         u"Archivos del IRS, sumas de control sin verificar", u"Unverified files, not confirmed IRS SOI",
         u"tables from unverified files, not confirmed IRS figures"},
        {TableOrigin::standIn, u"Synthetic test data, not IRS figures", u"Datos de prueba sint\u00E9ticos, no del IRS",
         u"Synthetic stand-in, not IRS SOI", u"synthetic stand-in tables, not IRS figures"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.origin));
        EXPECT_EQ(inLanguage(headerSubtitle(c.origin), false), c.english);
        EXPECT_EQ(inLanguage(headerSubtitle(c.origin), true), c.spanish);
        EXPECT_EQ(copySourceField(c.origin), c.sourceField);
        if (c.note == nullptr)
            EXPECT_EQ(originNote(c.origin), nullptr);
        else
            EXPECT_EQ(std::u16string(originNote(c.origin)), c.note);
    }
}

// Figures drawn from two tables claim no more than the less certain one.
TEST(OriginMarks, TwoTablesTogetherHaveTheWeakerOrigin) {
    constexpr TableOrigin published = TableOrigin::published;
    constexpr TableOrigin unverified = TableOrigin::publishedUnverified;
    constexpr TableOrigin standIn = TableOrigin::standIn;
    const struct {
        TableOrigin a, b, both;
    } cases[] = {
        {published, published, published},   {published, unverified, unverified}, {published, standIn, standIn},
        {unverified, published, unverified},  {unverified, unverified, unverified}, {unverified, standIn, standIn},
        {standIn, published, standIn},        {standIn, unverified, standIn},       {standIn, standIn, standIn},
    };
    for (const auto& c : cases)
        EXPECT_EQ(weakerOrigin(c.a, c.b), c.both) << static_cast<int>(c.a) << " " << static_cast<int>(c.b);
}

}  // namespace
