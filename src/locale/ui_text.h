#pragma once

// Every text the user sees, English beside Spanish, and below them the few
// that are the same in both. Code picks a text by its name and the language
// at the moment it sets or paints it, so a settings change that switches the
// language shows at the next use. Measure descriptions and state names are
// not here: they are English in both languages and live in their catalogues.
//
// Accented letters are written as they are; the marks that look like others
// are escaped: U+2212 minus, U+2013 en dash, U+2014 em dash, U+00B7 middle dot.

struct UiText {
    const char16_t* english;
    const char16_t* spanish;
};

inline const char16_t* inLanguage(const UiText& text, bool spanishUi) {
    return spanishUi ? text.spanish : text.english;
}

namespace texts {

// Captions of the labels and buttons
inline constexpr UiText placeACaption = {u"Place A  /  State", u"Lugar A  /  Estado"};
inline constexpr UiText placeBCaption = {u"Place B  /  State", u"Lugar B  /  Estado"};
inline constexpr UiText zipCaption = {u"ZIP (optional)", u"ZIP (opcional)"};
inline constexpr UiText taxYearCaption = {u"Tax year", u"Año fiscal"};
inline constexpr UiText measureCaption = {u"Measure", u"Indicador"};
inline constexpr UiText copyComparison = {u"Copy comparison", u"Copiar comparación"};   // button and tray menu
inline constexpr UiText hideToTray = {u"Hide to tray", u"Ocultar en bandeja"};
inline constexpr UiText exit = {u"Exit", u"Salir"};                                      // button and tray menu

// Header band
inline constexpr UiText subtitle = {u"IRS income comparison", u"Comparación de ingresos del IRS"};
inline constexpr UiText standInSubtitle = {u"Synthetic test data, not IRS figures",
                                           u"Datos de prueba sintéticos, no del IRS"};
inline constexpr UiText unverifiedSubtitle = {u"IRS files, checksums not verified",
                                              u"Archivos del IRS, sumas de control sin verificar"};

// Notification-area icon and its menu
inline constexpr UiText trayTip = {u"Fernwhistle \u00B7 Compare places", u"Fernwhistle \u00B7 Comparar lugares"};
inline constexpr UiText openComparison = {u"Open comparison", u"Abrir comparación"};

// Measure list: item 0, the derived measure
inline constexpr UiText derivedMeasureItem = {u"Average wages per return reporting wages",
                                              u"Salario medio por declaración con sueldo"};

// Comparison: column titles, the derived measure's title, the band header of
// the copied text and the status lines
inline constexpr UiText incomeColumnTitle = {u"Adjusted gross income (USD)", u"Ingreso bruto ajustado (USD)"};
inline constexpr UiText differenceColumnTitle = {u"Difference \u00B7 B \u2212 A", u"Diferencia \u00B7 B \u2212 A"};
inline constexpr UiText derivedMeasureTitle = {u"Average wages per wage return (USD)",
                                               u"Salario medio por declaración con sueldo (USD)"};
inline constexpr UiText bandHeader = {u"AGI band (USD)", u"Tramo de ingreso (USD)"};
inline constexpr UiText invalidPlaceStatus = {
    u"Enter five ZIP digits, or leave ZIP blank to compare statewide totals. 00000 and 99999 are reserved.",
    u"Escriba cinco cifras de ZIP o deje el campo vacío para el total estatal. 00000 y 99999 están reservados."};
inline constexpr UiText tableUnavailableStatus = {u"The selected data table is unavailable.",
                                                  u"La tabla seleccionada no está disponible."};
// The no-rows status is head, the missing place ("A", "B" or "A + B"), tail.
inline constexpr UiText noRowsStatusHead = {u"No published rows for ", u"Sin filas publicadas para "};
inline constexpr UiText noRowsStatusTail = {u". Check the ZIP and its state.", u". Compruebe el ZIP y su estado."};
inline constexpr UiText successStatus = {
    u"Blank ZIP uses the state total. A dash means data is unavailable. One return can include more than one earner.",
    u"Un ZIP vacío usa el total estatal. Una raya indica datos no disponibles. Una declaración puede incluir varios "
    u"asalariados."};

// The table tool's titles of a comparison in dollars of another year:
// head, the year, tail (" · in 2023 dollars (CPI-U)")
inline constexpr UiText dollarsOfHead = {u" \u00B7 in ", u" \u00B7 en d\u00F3lares de "};
inline constexpr UiText dollarsOfTail = {u" dollars (CPI-U)", u" (IPC-U)"};
// The six bands together: as a band's label, and within a ranking's title
inline constexpr UiText allBandsLabel = {u"All bands", u"Todos los tramos"};
inline constexpr UiText allBandsInTitle = {u"all bands", u"todos los tramos"};
// A ranking's title: "share of all bands in 200,000+", "change 2022 to 2023"
inline constexpr UiText shareInTitle = {u"share of all bands in ", u"parte de todos los tramos en "};
inline constexpr UiText changeInTitle = {u"change ", u"cambio de "};
inline constexpr UiText percentChangeInTitle = {u"percent change ", u"cambio porcentual de "};
inline constexpr UiText changeYearsBetween = {u" to ", u" a "};
// A bare ZIP code that no state holds: head, the place ("A" or "B"), zip, the
// ZIP code, tail, the year
inline constexpr UiText bareZipNowhereHead = {u"No published rows for place ", u"Sin filas publicadas para el lugar "};
inline constexpr UiText bareZipNowhereZip = {u": ZIP ", u": el ZIP "};
inline constexpr UiText bareZipNowhereTail = {u" is in no state in ", u" no est\u00E1 en ning\u00FAn estado en "};

// Copy to the clipboard
inline constexpr UiText copiedStatus = {u"Comparison copied. Paste it into a spreadsheet or a note.",
                                        u"Comparación copiada. Péguela en una hoja de cálculo o una nota."};
inline constexpr UiText copyFailedStatus = {
    u"Could not copy. Close the other clipboard operation and try again.",
    u"No se pudo copiar. Cierre la otra operación del portapapeles y vuelva a intentarlo."};

// The same in both languages
inline constexpr char16_t productName[] = u"Fernwhistle";   // window caption, header title, first field of the copy
inline constexpr char16_t sourceField[] = u"IRS SOI";       // second field of the copy's first line
inline constexpr char16_t standInSourceField[] = u"Synthetic stand-in, not IRS SOI";
inline constexpr char16_t unverifiedSourceField[] = u"Unverified files, not confirmed IRS SOI";
// The table tool's line on standard error beside a result that does not say
// its origin itself.
inline constexpr char16_t standInNote[] = u"synthetic stand-in tables, not IRS figures";
inline constexpr char16_t unverifiedNote[] = u"tables from unverified files, not confirmed IRS figures";
inline constexpr char16_t placeAName[] = u"A";              // column title of an invalid place, missing place
inline constexpr char16_t placeBName[] = u"B";
inline constexpr char16_t bothPlacesName[] = u"A + B";
inline constexpr char16_t differenceHeader[] = u"B \u2212 A";   // last field of the copy's band header
inline constexpr char16_t titleSeparator[] = u" \u00B7 ";   // "California · 2022", "2022 · 2023"
inline constexpr char16_t ratioSeparator[] = u" / ";        // a ratio's title: both descriptions
inline constexpr char16_t codeOpening[] = u"  [";           // a catalogue measure's title: description [code]
inline constexpr char16_t codeClosing[] = u"]";
inline constexpr char16_t measureItemSeparator[] = u"   ";  // a measure list item: code, separator, description
inline constexpr char16_t bandBoundsSeparator[] = u" \u2013 ";
inline constexpr char16_t lastBandSuffix[] = u"+";
inline constexpr char16_t unavailableCell[] = u"\u2014";
inline constexpr char16_t currencyPrefix[] = u"$";
inline constexpr char16_t negativeCurrencyPrefix[] = u"\u2212$";
inline constexpr char16_t zipLabelSeparator[] = u" ";       // "CA 90210"
inline constexpr char16_t clockSeparator[] = u"   ";        // between the date and the time
inline constexpr char16_t columnPlaceholder[] = u" ";       // column titles until the first refresh

}  // namespace texts
