#include "norvane/core/ymdhm.h"

void ymdhm::set_time(unsigned char year, unsigned char month, unsigned char day, unsigned char hour,
                     unsigned char minute) {
  _ymdhm[YEAR] = year;
  _ymdhm[MONTH] = month;
  _ymdhm[DAY] = day;
  _ymdhm[HOUR] = hour;
  _ymdhm[MINUTE] = minute;
}

// Each field rolls over at its last value (or past it, when the server set it out of range).
static bool step(unsigned char& field, int last) {
  if (field >= last) {
    field = 0;
    return true;
  }
  ++field;
  return false;
}

void ymdhm::add_minute() {
  if (step(_ymdhm[MINUTE], 59)) add_hour();
}

void ymdhm::add_hour() {
  if (step(_ymdhm[HOUR], 23)) add_day();
}

void ymdhm::add_day() {
  if (step(_ymdhm[DAY], 29)) add_month();
}

void ymdhm::add_month() {
  if (step(_ymdhm[MONTH], 11)) add_year();
}

void ymdhm::add_year() { ++_ymdhm[YEAR]; }

int ymdhm::get_total() const {
  return _ymdhm[YEAR] * 525600 + _ymdhm[MONTH] * 43800 + _ymdhm[DAY] * 1440 + _ymdhm[HOUR] * 60 + _ymdhm[MINUTE];
}
