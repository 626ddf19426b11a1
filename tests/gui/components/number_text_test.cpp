/*
 * Checks how number_text() shortens an amount to a given count of letters, prefix included, by
 * cutting thousands off for K, M or G, and what is left when even that does not fit.
 */
#include "gui/components/number_text.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>

namespace GLIMMERKIN_TEST_FILE {

TEST(NumberText, AmountsFitTheirLetters) {
  struct number_case {
    const char* prefix;
    long long value;
    int letters;
    const char* shown;
  };
  // INT_MIN as $-2147M would need seven letters, so it goes on to $-2G. LLONG_MAX is too long even
  // in G and leaves the prefix alone. The cut is towards zero, so -100 in 3 letters becomes 0K.
  for (const number_case& c : {number_case{"$", 99999, 6, "$99999"}, number_case{"$", 100000, 6, "$100K"},
                               number_case{"$", 123456789, 6, "$123M"}, number_case{"$", INT_MAX, 6, "$2147M"},
                               number_case{"$", INT_MIN, 6, "$-2G"}, number_case{"$", LLONG_MAX, 6, "$"},
                               number_case{"", 999, 3, "999"}, number_case{"", 1000, 3, "1K"},
                               number_case{"", -99, 3, "-99"}, number_case{"", -100, 3, "0K"},
                               number_case{"$", 5, 1, "$"}, number_case{"", 0, 0, ""}}) {
    char out[32];
    number_text(out, sizeof out, c.prefix, c.value, c.letters);
    EXPECT_STREQ(out, c.shown) << c.value << " in " << c.letters;
  }
  char small[4];
  number_text(small, sizeof small, "$", 123456, 8);  // a short buffer holds the start, terminated
  EXPECT_STREQ(small, "$12");
}

}  // namespace GLIMMERKIN_TEST_FILE
