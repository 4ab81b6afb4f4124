// SPDX-License-Identifier: GPL-2.0-or-later
// Relocks without end: ten thousand in a row on the virtual clock, in each state that waits
// for the user, leave the descriptors, the screen and the shelf file as the first one did.
#include <malloc.h>

#include <ostream>
#include <string>

#include "click_targets.h"
#include "relock_waits.h"
#include "session_fixture.h"

namespace {

constexpr int kRelocks = 10'000;
// What the heap may grow by in a session: a relock that kept as little as 26 bytes would
// grow it by more.
constexpr size_t kHeapSlack = 256 * 1024;

size_t HeapInUse() {
  return mallinfo2().uordblks;
}

struct WaitingState {
  const char* name;
  // From the gate, with the code typed where the state lies beyond it.
  std::string enter;
  // What ends the wait after the relock has fallen due: an answer takes the relock only
  // once its line is entered.
  const char* leave;
};

const WaitingState kStates[] = {
    {"Gate", "", ""},
    {"Shelf", "key A\n", ""},
    {"Help", std::string("key A\n") + kHelp, ""},
    {"Closing", std::string("key A\n") + kSignature, ""},
    {"EditorAnswer", std::string("key A\n") + kCfg + "wait 2\n" + kBook1 + "wait 2\ntype abc\n",
     "key Enter\n"},
};

// The relock clears the screen in the mode it finds: the help page's text mode, the
// closing page's 640 x 350 or the shelf's 640 x 480.
bool Blank(const std::string& dump) {
  constexpr size_t kTextCells = 80 * 25;
  if (dump.size() == 2 * kTextCells) {
    for (size_t at = 1; at < dump.size(); at += 2) {
      if (dump[at] != 0) return false;
    }
    return true;
  }
  return (dump.size() == 640 * 480 || dump.size() == 640 * 350) &&
         dump.find_first_not_of('\0') == std::string::npos;
}

void PrintTo(const WaitingState& state, std::ostream* out) {
  *out << state.name;
}

class RelockTest : public SessionTest, public testing::WithParamInterface<WaitingState> {
 protected:
  // The state entered, the relock taken in it, and a key on the blank screen. Every relock
  // starts on the same morning: the calendar marks today, and 10,000 relocks take weeks.
  static std::string Relock(const WaitingState& state, const std::string& onBlank = "") {
    return std::string("clock 07-04-1996 09:00:00\n") + state.enter + WaitRelock(1) + state.leave +
           onBlank + "key x\n";
  }
};

TEST_P(RelockTest, TenThousandRelocksLeaveWhatTheFirstLeft) {
  const WaitingState& state = GetParam();
  const std::string image = ShelfImage(
      {{1, "C"}, {2, HomeDirRecord()}, {3, "A"}, {4, "EDITOR"}, {7, "ED"}, {367, "LAST"}});
  PutFileBytes("QUIRDEX.ODF", image);

  const size_t heap = HeapInUse();
  std::string script = Relock(state) + "dump first\n";
  for (int i = 2; i < kRelocks; ++i) script += Relock(state);
  script += Relock(state, "dump blank\n") + "dump last\n";
  const size_t descriptors = OpenDescriptors();
  testing::internal::CaptureStderr();
  ASSERT_EQ(Run(script), 0);
  const std::string errors = testing::internal::GetCapturedStderr();

  EXPECT_EQ(errors, "");
  EXPECT_EQ(OpenDescriptors(), descriptors);
  EXPECT_NE(output_.find("script over"), std::string::npos) << output_.substr(0, 2000);
  EXPECT_EQ(output_.find("run starts"), output_.rfind("run starts")) << "the run was restarted";
  EXPECT_TRUE(Blank(FileBytes("blank")));
  EXPECT_TRUE(ComparableDump(FileBytes("last")) == ComparableDump(FileBytes("first")));
  EXPECT_TRUE(FileBytes("QUIRDEX.ODF") == image);

  // The runner keeps a session's script until the next one loads its own.
  script.clear();
  script.shrink_to_fit();
  Run("");
  EXPECT_LT(HeapInUse(), heap + output_.capacity() + kHeapSlack);
}

INSTANTIATE_TEST_SUITE_P(EveryWaitingState, RelockTest, testing::ValuesIn(kStates),
                         [](const testing::TestParamInfo<WaitingState>& info) {
                           return std::string(info.param.name);
                         });

}  // namespace
