#pragma once
// Moving the SystemDate one trading day at a time, and the choices that start an update: the
// update-date screen's INCREASE, DECREASE and UPDATE, without the screen.

#include <string>

#include "store/calendar.h"
#include "store/store.h"
#include "update/updatestate.h"

namespace zem {

// One trading day forward or back; the date is normalised across year boundaries as the
// screen's repaint does (DateOf in mode 1), which may schedule a week shift (Store::weekShift).
// Returns the normalised date.
CalendarDate IncreaseDate(Store& st);
CalendarDate DecreaseDate(Store& st);

// DateOf in mode 1 on the SystemDate.
CalendarDate NormaliseDate(Store& st);

// "LAST UPDATE : mm/dd/yy  (ddd)" for a date and its trading day sysDay (shown as sysDay + 1).
std::string LastUpdateLine(const CalendarDate& date, int sysDay);

// Update types of the "UpTime" dialog and sources of the "UpType" dialog, numbered as chosen.
enum UpdateType : int {
    kDailyUpdate = 1,
    kHolidayUpdate = 2,
    kHistoricalUpdate = 3,
    kGenerateScript = 4
};
enum UpdateSourceChoice : int {
    kDowJones = 1,
    kCompuServe = 2,
    kGenie = 3,
    kProdigy = 4,
    kOther = 5
};

// Sets updateMode, updateKind, updateFirst, updateLast, quoteSource, quoteVariant and (for the
// choices that ask for a source) updateType, as the screen does for that choice.
void ChooseUpdate(Store& st, UpdateState& u, int type, int source);

}  // namespace zem
