/*
 * Steps the SystemDate one trading day back or forth, moving lastPos by the same step and flagging
 * the parameters as changed. Also formats the last-update line and sets an update's kind, day
 * range and quote layout from the dialog choices.
 */
#include "update/datestep.h"

#include <cstdio>

namespace zem {

CalendarDate NormaliseDate(Store& st) { return DateOf(st, 1, st.sysDay, st.sysYear); }

CalendarDate IncreaseDate(Store& st) {
    st.sysDay += 1;
    // lastPos moves by the same step as sysDay, so both change together on every step.
    st.lastPos += 1;
    // The flag makes the next update job write the parameter file, which then clears it again.
    st.parmsChanged = 1;
    return NormaliseDate(st);
}

CalendarDate DecreaseDate(Store& st) {
    st.sysDay -= 1;
    st.lastPos -= 1;
    st.parmsChanged = 1;
    return NormaliseDate(st);
}

std::string LastUpdateLine(const CalendarDate& date, int sysDay) {
    char buf[64];
    // Every field is zero-padded; for sysDay 4 the bracket shows (005).
    std::snprintf(buf, sizeof buf, "LAST UPDATE : %2.2d/%2.2d/%2.2d  (%3.3d)", date.month, date.day,
                  date.year, sysDay + 1);
    return buf;
}

void ChooseUpdate(Store& st, UpdateState& u, int type, int source) {
    st.updateMode = type;
    if (type == kDailyUpdate || type == kHolidayUpdate) {
        st.updateKind = kKindDaily;
        u.updateFirst = st.lastPos;
        u.updateLast = st.lastPos;
    } else {
        st.updateKind = kKindHistorical;
        u.updateFirst = st.lastPos + 1;  // the whole ring, oldest day first
        u.updateLast = st.lastPos;
    }
    u.quoteVariant = 0;
    // Holiday and script runs return before updateType is set, so the previously chosen source
    // stays.
    if (type == kHolidayUpdate) {
        u.quoteSource = kHolidayRun;
        return;
    }
    if (type == kGenerateScript) {
        u.quoteSource = kScriptRun;
        return;
    }
    st.updateType = source;
    struct Layout {
        int source;
        int variant;
    };
    // Rows: the source chosen; columns: daily (and holiday), historical.
    static constexpr Layout kLayouts[5][2] = {
        {{kDowJonesDaily, 0}, {kDowJonesHistorical, 0}},
        {{kCompuServeDaily, 0}, {kCompuServeHistorical, 1}},
        {{kGenieDaily, 0}, {kDowJonesHistorical, 0}},
        {{kProdigyDaily, 1}, {kDowJonesHistorical, 0}},
        {{kDowJonesDaily, 1}, {kDowJonesHistorical, 1}},
    };
    // A source outside 1..5 falls back to the kDowJones row. For example, kCompuServe (2) with a
    // historical kind takes row 1, column 1: kCompuServeHistorical, variant 1.
    const int row = source >= 1 && source <= 5 ? source - 1 : 0;
    const Layout layout = kLayouts[row][st.updateKind == kKindDaily ? 0 : 1];
    u.quoteSource = layout.source;
    u.quoteVariant = layout.variant;
}

}  // namespace zem
