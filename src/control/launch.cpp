// The launch: QUIRDEX.BAT runs the book's program and brings TomeRack back.
#include "control/monitor.h"
#include "control/tomerack.h"
#include "picture/p12vga.h"
#include "platform/bios.h"
#include "platform/dos.h"
#include "platform/keyboard.h"
#include "platform/mouse.h"
#include "platform/program.h"
#include "platform/timer.h"
#include "shelffile/shelffile.h"

namespace {

constexpr char kBatchFileName[] = "QUIRDEX.BAT";
// The keyboard buffer holds fifteen keys: fourteen characters and the carriage return.
constexpr size_t kStuffedCharacters = 14;

// How long the refusal of a book stands in the monitor, unless a key is pressed.
constexpr double kRefusalSeconds = 3;

// A line break inside a field would give the batch file lines the book never asked for.
bool BreaksLines(const std::string& field) {
  return field.find_first_of("\r\n") != std::string::npos;
}

// The book cannot be started: say so in the monitor, then go on waiting at the shelf.
void RefuseBook() {
  WIPEMONITOR();
  P12VGA(" This book's", 269, 242, 0, 9);
  P12VGA(" entries hold", 269, 273, 0, 9);
  P12VGA(" a line break", 269, 304, 0, 9);
  CORNERFIX();
  platform::Pause(kRefusalSeconds);
  platform::CheckPoint();
  WIPEMONITOR();
  MAKESELECTION();
  platform::MouseShow();
}

}  // namespace

void LAUNCH(int16_t book) {
  platform::MouseHide();
  platform::CheckPoint();
  ShelfFile shelf(platform::FileAccess::Read);
  const std::string homeDrive = shelf.ReadRecord(kHomeDriveRecord);
  const std::string homeDir = shelf.ReadRecord(kHomeDirRecord);
  const std::string drive = shelf.ReadRecord(DriveRecord(book));
  const std::string directory = shelf.ReadRecord(DirectoryRecord(book));
  const std::string command = shelf.ReadRecord(CommandRecord(book));
  shelf.Close();
  platform::CheckPoint();
  if (BreaksLines(homeDrive) || BreaksLines(homeDir) || BreaksLines(drive) ||
      BreaksLines(directory) || BreaksLines(command)) {
    RefuseBook();
    return;
  }

  platform::TextFile batch(kBatchFileName);
  batch.WriteLine("@" + drive + ":");
  batch.WriteLine("@CD\\" + directory);
  batch.WriteLine("@" + command);
  batch.WriteLine("@" + homeDrive + ":");
  batch.WriteLine("@CD" + homeDir);
  batch.WriteLine("TOMERACK.EXE");
  batch.Close();
  platform::CheckPoint();

  KEYSTUFF(kBatchFileName);
  platform::End();
}

void KEYSTUFF(const std::string& text) {
  const std::string keys = text.substr(0, kStuffedCharacters) + '\r';
  const auto length = static_cast<uint8_t>(keys.size());
  platform::Poke(platform::kKeyboardHead, platform::kFirstSlotOffset);
  platform::Poke(platform::kKeyboardTail,
                 static_cast<uint8_t>(platform::kFirstSlotOffset + 2 * length));
  for (size_t i = 1; i <= keys.size(); ++i) {
    platform::Poke(static_cast<uint32_t>(1052 + 2 * i), static_cast<uint8_t>(keys[i - 1]));
  }
}
