/*
 * Fixes the exact results of nvl::math, from its random sequence and rounding to wrapping, curves,
 * digits and powers. The random tests share a fixture because the generator keeps its state in a
 * static variable, which is seeded before each test and restored after it. The other tests are
 * stateless and compare with worked values or, for the approximations, with the standard library
 * within a tolerance.
 */
#include "norvane/core/nvl_math.h"

#include <gtest/gtest.h>

#include <cmath>

namespace GLIMMERKIN_TEST_FILE {

using nvl::math;

// Keeps the shared sequence where the rest of the program left it.
class RandRange : public ::testing::Test {
 protected:
  void SetUp() override {
    saved_ = math::_rand_state;
    // The exact numbers below follow from this seed; another value changes them all.
    math::_rand_state = 777;
  }
  void TearDown() override { math::_rand_state = saved_; }
  unsigned saved_ = 0;
};

TEST_F(RandRange, FromAFreshStateGivesEightThenSeven) {
  // The state advances first, then min + state % (max - min + 1) is returned: 2307240148 % 10 is
  // 8, and the next state, 3244385827, gives 7.
  EXPECT_EQ(math::rand_range(0, 9), 8u);
  EXPECT_EQ(math::_rand_state, 2307240148u);
  EXPECT_EQ(math::rand_range(0, 9), 7u);
  EXPECT_EQ(math::_rand_state, 3244385827u);
}

TEST_F(RandRange, BoundsAreInclusive) {
  // Seeing both ends guards against a modulus one too small, which would still pass the range
  // checks.
  bool seen_min = false, seen_max = false;
  for (int i = 0; i < 1000; ++i) {
    unsigned v = math::rand_range(5, 8);
    ASSERT_GE(v, 5u);
    ASSERT_LE(v, 8u);
    seen_min |= v == 5;
    seen_max |= v == 8;
  }
  EXPECT_TRUE(seen_min && seen_max);
  EXPECT_EQ(math::rand_range(4, 4), 4u);
  // Negative bounds pass through the unsigned arithmetic and come back as ints.
  for (int i = 0; i < 100; ++i) {
    // The modulus is 3 - (-3) + 1 = 7 even in unsigned arithmetic, and adding min wraps back into
    // range.
    int v = static_cast<int>(math::rand_range(static_cast<unsigned>(-3), 3));
    ASSERT_GE(v, -3);
    ASSERT_LE(v, 3);
  }
}

TEST_F(RandRange, ZeroModulusGivesTheStateItself) {
  // The full 32-bit range, and max just below min: both leave a modulus of 0.
  unsigned v = math::rand_range(0, 0xFFFFFFFFu);
  EXPECT_EQ(v, 2307240148u);
  // Here 9 - 10 + 1 is 0, so the second state is added to min undivided.
  EXPECT_EQ(math::rand_range(10, 9), 10u + 3244385827u);
}

TEST(Math, RoundingTowardZero) {
  struct Case {
    float x, rounded, floored;
  } cases[] = {{2.5f, 3, 2}, {-2.5f, -2, -2}, {-2.7f, -2, -2}, {2.4f, 2, 2}, {0.0f, 0, 0}, {-0.4f, 0, 0}};
  // Rounding adds 0.5 and then cuts toward zero, so -2.7 becomes -2.2 and then -2; floor only
  // cuts, so it also gives -2.
  for (const Case& c : cases) {
    EXPECT_EQ(math::round<float>(c.x), c.rounded) << c.x;
    EXPECT_EQ(math::round<double>(c.x), c.rounded) << c.x;
    EXPECT_EQ(math::floor<float>(c.x), c.floored) << c.x;
    EXPECT_EQ(math::trunc(c.x), c.floored) << c.x;
  }
  EXPECT_EQ(math::round<int>(5), 5);
  // -5 + 0.5 is -4.5, which cuts to -4: a negative whole number does not round to itself.
  EXPECT_EQ(math::round<int>(-5), -4);
  EXPECT_EQ(math::floor<int>(-7), -7);
}

TEST(Math, WrapAndModulo) {
  EXPECT_FLOAT_EQ(math::fmod(5.5f, 2.0f), 1.5f);
  // The remainder takes the sign of the dividend; fwrap instead brings values into the range, so
  // -0.5 becomes 1.5.
  EXPECT_FLOAT_EQ(math::fmod(-5.5f, 2.0f), -1.5f);
  EXPECT_FLOAT_EQ(math::fwrap(2.5f, 0, 2), 0.5f);
  EXPECT_FLOAT_EQ(math::fwrap(-0.5f, 0, 2), 1.5f);
  EXPECT_FLOAT_EQ(math::fwrap(1.0f, 2, 0), 1.0f);  // swapped bounds
  EXPECT_FLOAT_EQ(math::fwrap(-7.0f, 3, 3), 3.0f);  // equal bounds
}

TEST(Math, CurvesAndSine) {
  // One full wave spans 2 units and runs from 0 to 1 around 0.5, with its peak at 0.5 and its
  // trough at 1.5.
  EXPECT_FLOAT_EQ(math::linear_sine(0), 0.5f);
  EXPECT_NEAR(math::linear_sine(0.5f), 1.0f, 0.01f);
  EXPECT_NEAR(math::linear_sine(1.5f), 0.0f, 0.01f);
  EXPECT_NEAR(math::linear_sine(2.0f), 0.5f, 0.01f);
  EXPECT_NEAR(math::linear_sine(2.5f), math::linear_sine(0.5f), 1e-5f);
  // The inputs stay within one turn, from about -pi to pi, and the result may differ from the
  // library by 0.01.
  for (float x = -3.1f; x < 3.1f; x += 0.1f) EXPECT_NEAR(math::sin(x), std::sin(x), 0.01f) << x;
  EXPECT_FLOAT_EQ(math::fast_curve(0), 0.0f);
  EXPECT_NEAR(math::fast_curve(1), 0.0f, 1e-6f);
  // Bernstein form of 0, 1, 0.9, 0.8, 0 at one half: (4 * 1 + 6 * 0.9 + 4 * 0.8) / 16.
  EXPECT_NEAR(math::fast_curve(0.5f), (4 + 6 * 0.9f + 4 * 0.8f) / 16, 1e-6f);
  EXPECT_GT(math::fast_curve(0.25f), 0.5f);  // rises fast
  EXPECT_FLOAT_EQ(mid_point(2, 6, 0.25f), 3.0f);
}

TEST(Math, IntegerHelpers) {
  EXPECT_EQ(math::log10(9), 0);
  EXPECT_EQ(math::log10(10), 1);
  EXPECT_EQ(math::log10(123456789012LL), 11);
  EXPECT_EQ(math::log10(-50), 0);
  // Distance is the sum of both axes, not the straight line: 4 + 5 = 9.
  EXPECT_EQ(math::dist(__TEMPLATE_O2<int>(1, 2), __TEMPLATE_O2<int>(-3, 7)), 9);
  EXPECT_EQ(math::dist(-3, 4), 7);
  EXPECT_EQ(math::positive(-6), 6);
  int v = -1;
  // Both bounds are valid values, and stepping past one lands on the other; the result is also
  // written back through the pointer.
  EXPECT_EQ(math::encircle(&v, 0, 5), 5);
  v = 6;
  EXPECT_EQ(math::encircle(&v, 0, 5), 0);
  EXPECT_EQ(v, 0);
  EXPECT_EQ(math::page_wrap(-1, 0, 5), 5);
  EXPECT_EQ(math::page_wrap(6, 0, 5), 0);
  EXPECT_EQ(math::page_wrap(3, 0, 5), 3);
}

TEST(Math, Digits) {
  struct Case {
    // Positions count from the units digit at 0; positions outside the number and negative numbers
    // give 0.
    int n, pos, digit;
  } cases[] = {{1234, 0, 4}, {1234, 3, 1}, {1234, 4, 0}, {1234, -1, 0}, {0, 0, 0}, {-5, 0, 0}, {907, 1, 0}};
  for (const Case& c : cases) EXPECT_EQ(math::get_digit(c.n, c.pos), c.digit) << c.n << " at " << c.pos;
  EXPECT_EQ(math::count_digits(0), 0);
  EXPECT_EQ(math::count_digits(12), 0);
  // Only digits after the decimal point count, so 12 has none and 1.25 has two.
  EXPECT_EQ(math::count_digits(1.25), 2);
  EXPECT_EQ(math::count_digits(NAN), 0);
}

TEST(Math, PowerSquareRootAndExponential) {
  EXPECT_EQ(math::pow(3, 0), 1);
  EXPECT_EQ(math::pow(3, 1), 3);
  EXPECT_EQ(math::pow(3, 4), 81);
  EXPECT_FLOAT_EQ(math::pow(2.0f, 0.5f), 2.0f);
  EXPECT_FLOAT_EQ(math::pow(2.0f, -2.0f), 0.25f);
  // An int cannot hold 1/2, so a negative exponent gives 0, and a zero base does the same.
  EXPECT_EQ(math::pow(2, -1), 0);
  EXPECT_EQ(math::pow(0, -1), 0);
  // Above about 8e31 the root passes 2^53, where a double no longer holds every integer: each ends.
  for (double d : {0.0, 1.0, 2.0, 16.0, 1e6, 12345.678, 1e30, 8e31, 1e32, 1e50, 1e100, 1e200, 1e300})
    EXPECT_NEAR(math::sqrt(d), std::sqrt(d), 1e-3 + std::sqrt(d) * 1e-9) << d;
  EXPECT_DOUBLE_EQ(math::sqrt(49), 7);
  EXPECT_TRUE(std::isinf(math::sqrt(INFINITY)));
  EXPECT_NEAR(math::exp(1), std::exp(1.0), 1e-12);
  EXPECT_NEAR(math::exp(-2), std::exp(-2.0), 1e-12);
}

}  // namespace GLIMMERKIN_TEST_FILE
