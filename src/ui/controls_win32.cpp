#include "ui/controls.h"

#include <windows.h>
#include <commctrl.h>

#include <iterator>
#include <string>

#include "ui/comparison_refresh.h"
#include "compare/measure_text.h"
#include "compare/state_table.h"
#include "data/tax_year_table.h"
#include "locale/clock_text.h"
#include "locale/language.h"
#include "locale/wide_text.h"
#include "ui/app_state.h"
#include "ui/measure_list_choice.h"
#include "ui/window_layout.h"
#include "ui/zip_filter.h"

namespace {

// The enumerators serve as indices into controlKinds, so both must keep the same order, with
// pushButton last for the size check below it.
enum class ControlKind { label, rightLabel, dropDownList, zipEdit, listView, pushButton };

// The part of a CreateWindowExW call that depends only on the kind of control; position, size and
// font come from ControlDef.
struct ControlKindDef {
    const wchar_t* className;
    DWORD extendedStyle;
    DWORD style;
};

// Indexed by ControlKind. The drop-down lists are unsorted, so item i is the
// i-th string added.
constexpr ControlKindDef controlKinds[] = {
    {L"STATIC", 0, WS_CHILD | WS_VISIBLE | SS_NOPREFIX},
    {L"STATIC", 0, WS_CHILD | WS_VISIBLE | SS_NOPREFIX | SS_RIGHT},
    {L"COMBOBOX", 0, WS_CHILD | WS_VISIBLE | WS_VSCROLL | WS_TABSTOP | CBS_DROPDOWNLIST},
    {L"EDIT", WS_EX_CLIENTEDGE, WS_CHILD | WS_VISIBLE | WS_TABSTOP | ES_AUTOHSCROLL},
    {L"SysListView32", 0,
     WS_CHILD | WS_VISIBLE | WS_BORDER | WS_TABSTOP | LVS_REPORT | LVS_SINGLESEL | LVS_SHOWSELALWAYS},
    {L"BUTTON", 0, WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON},
};
// Catches a kind added without its row, or a row without its kind, but not rows in the wrong
// order.
static_assert(std::size(controlKinds) == static_cast<std::size_t>(ControlKind::pushButton) + 1);
// The flags in each sum share no bits, so adding them equals the OR used in the table. The sums
// are written out separately from controlKinds, so a style changed there has to be changed here
// too.
static_assert(WS_CHILD + WS_VISIBLE + SS_NOPREFIX == 0x50000080);
static_assert(WS_CHILD + WS_VISIBLE + SS_NOPREFIX + SS_RIGHT == 0x50000082);
static_assert(WS_CHILD + WS_VISIBLE + WS_VSCROLL + WS_TABSTOP + CBS_DROPDOWNLIST == 0x50210003);
static_assert(WS_CHILD + WS_VISIBLE + WS_TABSTOP + ES_AUTOHSCROLL == 0x50010080 && WS_EX_CLIENTEDGE == 0x200);
static_assert(WS_CHILD + WS_VISIBLE + WS_BORDER + WS_TABSTOP + LVS_REPORT + LVS_SINGLESEL + LVS_SHOWSELALWAYS ==
              0x5081000D);
static_assert(WS_CHILD + WS_VISIBLE + WS_TABSTOP + BS_PUSHBUTTON == 0x50010000);

// Resolved to a font handle by fontFor when the control is created, so the fonts in appState must
// be set before that.
enum class FontRole { body, small, label };

// Position and size are pixels in the main window's client area, passed on unscaled. For a
// drop-down list the height includes the opened list, which is why those rows say 310 while the
// closed field is far lower.
struct ControlDef {
    int id;
    ControlKind kind;
    int x, y, width, height;
    FontRole font;
};

// Place A's four controls in creation order; place B's are the same moved
// placeBOffset pixels right, with the ids of placeBIds.
constexpr ControlDef placeControlDefs[] = {
    {placeACaptionId, ControlKind::label, contentLeft, 86, 212, 20, FontRole::label},
    {zipACaptionId, ControlKind::label, 236, 86, 144, 20, FontRole::small},
    {stateListAId, ControlKind::dropDownList, contentLeft, 111, 202, 310, FontRole::body},
    {zipEditAId, ControlKind::zipEdit, 236, 111, 144, 25, FontRole::body},
};
// Matched to placeControlDefs by position: entry i is the id of place B's copy of row i.
constexpr int placeBIds[] = {placeBCaptionId, zipBCaptionId, stateListBId, zipEditBId};
// Row numbers in placeControlDefs, used to pick the two handles worth keeping; they must follow
// any reordering of that table.
constexpr std::size_t stateListSlot = 2;
constexpr std::size_t zipEditSlot = 3;
// Place B's ZIP field ends on the right edge.
constexpr int placeBOffset = contentRight - (placeControlDefs[zipEditSlot].x + placeControlDefs[zipEditSlot].width);
// Place A's ZIP field ends at 236 + 144 = 380, so 377 means that contentRight is 757.
static_assert(placeBOffset == 377);

constexpr ControlDef taxYearCaptionDef = {taxYearCaptionId, ControlKind::label, contentLeft, 157, 110, 20,
                                          FontRole::small};
constexpr ControlDef measureCaptionDef = {measureCaptionId, ControlKind::label, 159, 157, 600, 20, FontRole::small};
constexpr ControlDef yearListDef = {yearListId, ControlKind::dropDownList, contentLeft, 180, 120, 310, FontRole::body};
constexpr ControlDef measureListDef = {measureListId, ControlKind::dropDownList, 159, 180, contentRight - 159, 310,
                                       FontRole::body};
constexpr ControlDef comparisonListDef = {comparisonListId, ControlKind::listView, contentLeft, 233,
                                          contentRight - contentLeft, 182, FontRole::body};
constexpr ControlDef statusLabelDef = {statusLabelId, ControlKind::label, contentLeft, 432, contentRight - contentLeft,
                                       44, FontRole::small};
constexpr ControlDef copyButtonDef = {copyButtonId, ControlKind::pushButton, contentLeft, 489, 158, 32, FontRole::body};
constexpr ControlDef hideButtonDef = {hideButtonId, ControlKind::pushButton, 198, 489, 161, 32, FontRole::body};
constexpr ControlDef exitButtonDef = {exitButtonId, ControlKind::pushButton, 372, 489, 88, 32, FontRole::body};
constexpr ControlDef clockLabelDef = {clockLabelId, ControlKind::rightLabel, 474, 496, contentRight - 474, 23,
                                      FontRole::small};
// Pins the widths derived from the layout margins: with contentRight at 757, the measure list gets
// 757 - 159 = 598 and the clock 757 - 474 = 283.
static_assert(measureListDef.width == 598 && comparisonListDef.width == 733 && clockLabelDef.width == 283);

constexpr int zipLimit = 5;

// Refers to the text pair rather than to one language's string, so the language is chosen each
// time the caption is set.
struct Caption {
    int id;
    const UiText& text;
};

// Controls with fixed wording only. The clock label is absent because updateClockLabel writes its
// text, and both ZIP captions share one pair.
constexpr Caption captions[] = {
    {placeACaptionId, texts::placeACaption},
    {placeBCaptionId, texts::placeBCaption},
    {zipACaptionId, texts::zipCaption},
    {zipBCaptionId, texts::zipCaption},
    {taxYearCaptionId, texts::taxYearCaption},
    {measureCaptionId, texts::measureCaption},
    {copyButtonId, texts::copyComparison},
    {hideButtonId, texts::hideToTray},
    {exitButtonId, texts::exit},
};

struct ColumnDef {
    int format;
    int width;
};

// The widths add up to 727, just under the list's 733, so widening a column can bring up a
// horizontal scroll bar.
constexpr ColumnDef comparisonColumns[] = {
    {LVCFMT_LEFT, 214},
    {LVCFMT_RIGHT, 170},
    {LVCFMT_RIGHT, 170},
    {LVCFMT_RIGHT, 173},
};

constexpr DWORD comparisonListExtendedStyle = LVS_EX_FULLROWSELECT | LVS_EX_LABELTIP | LVS_EX_DOUBLEBUFFER;
static_assert(comparisonListExtendedStyle == 0x14020);

}  // namespace

// A label falls back to bodyFont when its own font could not be created.
static HFONT fontFor(FontRole role) {
    const HFONT own = role == FontRole::small ? appState.smallFont
                      : role == FontRole::label ? appState.labelFont
                                                : appState.bodyFont;
    // If bodyFont is missing as well, the null handle makes WM_SETFONT select the system font.
    return own != nullptr ? own : appState.bodyFont;
}

// The id and offset are separate from def so that place A's rows can also produce place B's
// controls. appState.mainWindow must already be set, as it becomes the parent.
static HWND createControl(const ControlDef& def, int id, int xOffset) {
    const ControlKindDef& kind = controlKinds[static_cast<int>(def.kind)];
    // For a child window the menu argument carries the control id, by which applyLanguageLabels
    // finds it again.
    const HWND control = CreateWindowExW(kind.extendedStyle, kind.className, L"", kind.style, def.x + xOffset, def.y,
                                         def.width, def.height, appState.mainWindow,
                                         reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), appState.appInstance,
                                         nullptr);
    SendMessageW(control, WM_SETFONT, reinterpret_cast<WPARAM>(fontFor(def.font)), FALSE);
    return control;
}

static HWND createControl(const ControlDef& def) { return createControl(def, def.id, 0); }

static void addListItem(HWND list, const char16_t* text) {
    SendMessageW(list, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(asWide(text)));
}

// place is 0 for A or 1 for B: it multiplies the offset, selects the ids and indexes
// appState.placeControls.
static void createPlaceControls(int place) {
    const int xOffset = placeBOffset * place;
    HWND created[std::size(placeControlDefs)] = {};
    for (std::size_t i = 0; i < std::size(placeControlDefs); ++i) {
        const ControlDef& def = placeControlDefs[i];
        created[i] = createControl(def, place == 0 ? def.id : placeBIds[i], xOffset);
    }
    PlaceControls& controls = appState.placeControls[place];
    controls.stateList = created[stateListSlot];
    controls.zipEdit = created[zipEditSlot];

    SetWindowSubclass(controls.zipEdit, zipEditFilterProc, zipFilterSubclassId, 0);
    // The limit applies to what the user enters; it does not shorten text set by the program.
    SendMessageW(controls.zipEdit, EM_LIMITTEXT, zipLimit, 0);

    for (const StateEntry& state : stateTable) addListItem(controls.stateList, state.name);
    // The defaults are item indices, which match stateTable because the list is unsorted and was
    // filled in table order.
    SendMessageW(controls.stateList, CB_SETCURSEL, place == 0 ? defaultStateA : defaultStateB, 0);
}

// One item per year of the years table, in its order; the latest is chosen.
static void createYearList() {
    appState.yearList = createControl(yearListDef);
    for (const TaxYear& year : taxYears()) addListItem(appState.yearList, yearText(year).c_str());
    // Item indices start at 0, so the last year is size - 1; this relies on the table holding at
    // least one year.
    SendMessageW(appState.yearList, CB_SETCURSEL, taxYears().size() - 1, 0);
}

// The real column titles come with every refresh; a space keeps the header
// from collapsing until then.
static void setUpComparisonList() {
    const HWND list = appState.comparisonList;
    SendMessageW(list, WM_SETFONT, reinterpret_cast<WPARAM>(appState.bodyFont), FALSE);
    // A mask of 0 means that the value replaces all extended styles instead of changing selected
    // ones.
    SendMessageW(list, LVM_SETEXTENDEDLISTVIEWSTYLE, 0, comparisonListExtendedStyle);
    SendMessageW(list, LVM_SETBKCOLOR, 0, backgroundColour);
    // The cell text has its own background colour, so it is set along with the list's to avoid
    // differing blocks behind the text.
    SendMessageW(list, LVM_SETTEXTBKCOLOR, 0, backgroundColour);
    SendMessageW(list, LVM_SETTEXTCOLOR, 0, textColour);
    // pszText is a pointer to non-const, so the constant is copied into a local string. The list
    // view keeps its own copy of the title, so the string may end with this function.
    std::u16string placeholderTitle = texts::columnPlaceholder;
    for (std::size_t i = 0; i < std::size(comparisonColumns); ++i) {
        LVCOLUMNW column = {};
        column.mask = LVCF_FMT | LVCF_WIDTH | LVCF_TEXT;
        column.fmt = comparisonColumns[i].format;
        column.cx = comparisonColumns[i].width;
        column.pszText = asWide(placeholderTitle.data());
        SendMessageW(list, LVM_INSERTCOLUMNW, i, reinterpret_cast<LPARAM>(&column));
    }
}

// Creation order is also the order in which the Tab key visits the controls, so moving a line here
// changes keyboard navigation.
void createControls() {
    createPlaceControls(0);
    createPlaceControls(1);
    createControl(taxYearCaptionDef);
    createControl(measureCaptionDef);
    createYearList();
    appState.measureList = createControl(measureListDef);
    // Needs the year list with its selection in place; null stands for no earlier choice and
    // selects the derived measure.
    fillMeasureList(nullptr);
    appState.comparisonList = createControl(comparisonListDef);
    setUpComparisonList();
    appState.statusLabel = createControl(statusLabelDef);
    appState.copyButton = createControl(copyButtonDef);
    createControl(hideButtonDef);
    createControl(exitButtonDef);
    appState.clockLabel = createControl(clockLabelDef);

    applyLanguageLabels();
    // Set only once all the controls exist and have their captions, and before the first refresh.
    appState.controlsReady = true;
    refreshComparison();
    updateClockLabel();
}

// Reaches the controls through their ids, so they must exist. The derived item in the measure list
// is not covered: its language is fixed when fillMeasureList adds it.
void applyLanguageLabels() {
    for (const Caption& caption : captions) {
        SetDlgItemTextW(appState.mainWindow, caption.id, asWide(inUiLanguage(caption.text)));
    }
}

void fillMeasureList(const char16_t* code) {
    appState.tableYear = taxYearAt(SendMessageW(appState.yearList, CB_GETCURSEL, 0, 0)).year;
    const TaxYearTable& table = taxYearTable(appState.tableYear);
    const HWND list = appState.measureList;
    SendMessageW(list, CB_RESETCONTENT, 0, 0);
    addListItem(list, inUiLanguage(texts::derivedMeasureItem));
    for (std::uint64_t i = 0; i < table.measureCount; ++i) {
        addListItem(list, measureItemText(table.measures[i]).c_str());
    }
    const std::int64_t chosen = measureItemForCode(table.measures, table.measureCount, code);
    SendMessageW(list, CB_SETCURSEL, static_cast<WPARAM>(chosen), 0);
}

void updateClockLabel() {
    // Until createControls has made the clock label, a call does nothing.
    if (appState.clockLabel == nullptr) return;
    // The temporary string lives until the end of this statement, long enough for SetWindowTextW
    // to read it.
    SetWindowTextW(appState.clockLabel, asWide(formatClockText().c_str()));
}
