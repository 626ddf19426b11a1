// What the stories say fits the speech box: at most 18 characters a line (a persona word counted
// at its longest, 5) and two lines a page, but for the pages the scenes quote as they stand.
#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>

#include "sequences/granny.h"
#include "sequences/introduction.h"
#include "sequences/truck.h"
#include "tests/kit/event_kit.h"
#include "tests/kit/world_kit.h"
#include "tests/kit/queue_record.h"

namespace GLIMMERKIN_TEST_FILE {

constexpr size_t line_limit = 18, page_lines = 2, persona_word = 5;

// Pages of three lines kept as the scenes have always said them.
const std::set<std::string> quoted_pages = {"You'll find\nsimilar places\nscattered around.",
                                            "you will wake up\nat the nearest\nREST HOME."};

std::vector<std::string> split(const std::string& text, const std::string& at) {
  std::vector<std::string> parts(1);
  for (char c : text)
    if (at.find(c) != std::string::npos)
      parts.emplace_back();
    else
      parts.back() += c;
  return parts;
}

TEST(Wording, EverySpeechFitsTheBox) {
  world_kit::program_folder folder;
  event_kit::event_session session;
  const std::pair<const char*, std::function<void()>> stories[] = {
      {"introduction", evt_sequence_introduction}, {"part two", event_sequence_part_two},
      {"truck", event_sequence_truck},             {"granny outdoor", introduction_granny_part1_outdoor},
      {"granny indoor", introduction_granny_part2_indoor}, {"stamina", granny_explains_stamina_sequence},
      {"ending", introduction_granny_part3_ending},
  };
  for (const auto& [name, story] : stories) {
    SCOPED_TRACE(name);
    events.clear();
    story();
    for (const std::string& text : queue_record::speeches())
      for (std::string page : split(text, "\x02\x03")) {
        if (!page.empty() && page.back() == '\n') page.pop_back();
        if (page.empty()) continue;
        const std::vector<std::string> lines = split(page, "\n");
        EXPECT_TRUE(lines.size() <= page_lines || quoted_pages.count(page)) << page;
        for (const std::string& line : lines) {
          size_t width = 0;
          for (char c : line) width += c == '\x1a' || c == '\x1b' ? persona_word : 1;
          EXPECT_LE(width, line_limit) << line;
        }
      }
  }
  events.clear();
}

}  // namespace GLIMMERKIN_TEST_FILE
