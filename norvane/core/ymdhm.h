#pragma once

// The in-game clock: year, month, day, hour, minute. Minutes, hours, days and months count from 0;
// a month has 30 days and a year 12 months, matching get_total's 43,800 and 525,600 minutes.
struct ymdhm {
  enum { YEAR, MONTH, DAY, HOUR, MINUTE };
  unsigned char _ymdhm[5] = {};

  void set_time(unsigned char year, unsigned char month, unsigned char day, unsigned char hour,
                unsigned char minute);
  void add_minute();
  void add_hour();
  void add_day();
  void add_month();
  void add_year();
  int get_hour() const { return _ymdhm[HOUR]; }
  int get_minute() const { return _ymdhm[MINUTE]; }
  int get_total() const;
};
