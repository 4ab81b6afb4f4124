// SPDX-License-Identifier: GPL-2.0-or-later
// quirdex apps and add: a small tree of desktop entries, a user's over the system's, read
// as the desktop's menu reads it; and the machine's own entries against GLib's reading.
#include <gio/gio.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "quirdex_run.h"
#include "scratch_dir.h"
#include "shelffile/shelffile.h"

namespace fs = std::filesystem;

namespace {

constexpr char kHome[] = "/home/tester";
constexpr char kHomeDirectory[] = "home\\tester";
// The program that the quoted entries start: a folder with a space in its name.
constexpr char kQuotedProgram[] = "My App/beta";
const std::string kTooLongArgument(130, 'x');

// A desktop entry's lines below its group.
void PutEntry(const fs::path& file, const std::string& lines) {
  fs::create_directories(file.parent_path());
  PutFileBytes(file, "[Desktop Entry]\n" + lines);
}

void PutProgram(const fs::path& file) {
  fs::create_directories(file.parent_path());
  PutFileBytes(file, "#!/bin/sh\n");
  fs::permissions(file, fs::perms::owner_all);
}

// The entries of the fixture tree in user/ (XDG_DATA_HOME) and system/ (XDG_DATA_DIRS),
// the programs they start in bin/ (PATH).
void PutTree(const fs::path& dir) {
  const fs::path user = dir / "user/applications";
  const fs::path system = dir / "system/applications";
  for (const char* program : {"editor", "konsole", "viewer", "top", "plain"})
    PutProgram(dir / "bin" / program);
  PutProgram(dir / "bin" / kQuotedProgram);
  const std::string quoted = "Exec=\"" + (dir / "bin" / kQuotedProgram).string() + "\"";
  PutEntry(user / "editor.desktop", "Type=Application\nName=Mine\nExec=editor %F\n");
  PutEntry(system / "editor.desktop", "Type=Application\nName=System's\nExec=editor\n");
  PutEntry(user / "kde/konsole.desktop", "Type=Application\nName=Konsole\nExec=konsole\n");
  PutEntry(user / "gone.desktop", "Type=Application\nName=Gone\nHidden=true\n");
  PutEntry(system / "gone.desktop", "Type=Application\nName=Gone\nExec=plain\n");
  PutEntry(system / "quiet.desktop", "Type=Application\nName=Quiet\nExec=plain\nNoDisplay=true\n");
  PutEntry(system / "gnome.desktop",
           "Type=Application\nName=Gnome\nExec=plain\nOnlyShowIn=GNOME;XFCE;\n");
  PutEntry(system / "kdeonly.desktop",
           "Type=Application\nName=KDE's\nExec=plain\nOnlyShowIn=KDE;\n");
  PutEntry(system / "notkde.desktop", "Type=Application\nName=Not\nExec=plain\nNotShowIn=KDE;\n");
  PutEntry(system / "absent.desktop",
           "Type=Application\nName=Absent\nExec=plain\nTryExec=no-such-program\n");
  PutEntry(system / "cheese.desktop",
           "Type=Application\nName=Cheese\nName[de]=Käse\nName[fr_FR]=Fromage\nExec=plain\n");
  PutEntry(system / "world.desktop", "Type=Application\nName=World\nName[de]=世界\nExec=plain\n");
  PutEntry(system / "codes.desktop",
           "Type=Application\nName=Codes\nExec=viewer --name %c %i %k --at=%u 100%% %U\n");
  PutEntry(system / "quoted.desktop",
           "Type=Application\nName=Quoted\n" + quoted + " --flag \"a b\" %f\n");
  PutEntry(system / "escapes.desktop", "Type=Application\nName=Escapes\n" + quoted +
                                           " \"say \\\\\"hi\\\\\"\" \"cost \\\\$5\" "
                                           "'it''s' \"\\s\"\n");
  PutEntry(system / "term.desktop",
           "Type=Application\nName=Top\nExec=top -d 1\nTerminal=true\nPath=/srv/data/\n");
  PutEntry(system / "bus.desktop", "Type=Application\nName=Bus\nDBusActivatable=true\n");
  PutEntry(system / "long.desktop",
           "Type=Application\nName=Long\nExec=plain " + kTooLongArgument + "\n");
  PutEntry(system / "link.desktop", "Type=Link\nName=Link\nURL=file:///\n");
}

// One entry: what apps prints of it, and what add stores.
struct Row {
  const char* id;
  const char* name;      // in the user's language, as apps prints it
  std::string command;   // as apps prints and add stores it
  const char* hiddenBy;  // as apps --all marks it
  int addStatus;
  std::string bookName;   // the shelf's bytes
  std::string directory;  // the shelf's form
};

std::vector<Row> Rows(const fs::path& dir) {
  // Appended, not concatenated: GCC 12's false -Wrestrict (bug 105329) fires on the latter.
  std::string quoted = "\"";
  quoted += (dir / "bin" / kQuotedProgram).string();
  quoted += '"';
  return {
      {"absent.desktop", "Absent", "plain", "TryExec", kSuccess, "Absent", kHomeDirectory},
      {"bus.desktop", "Bus", "", "", kUsageError, "", ""},
      {"cheese.desktop", "Käse", "plain", "", kSuccess, "K\x84se", kHomeDirectory},
      {"codes.desktop", "Codes", "viewer --name --at= 100%", "", kSuccess, "Codes", kHomeDirectory},
      {"editor.desktop", "Mine", "editor", "", kSuccess, "Mine", kHomeDirectory},
      {"escapes.desktop", "Escapes", quoted + " \"say \\\"hi\\\"\" \"cost \\$5\" its \" \"", "",
       kSuccess, "Escapes", kHomeDirectory},
      {"gnome.desktop", "Gnome", "plain", "OnlyShowIn", kSuccess, "Gnome", kHomeDirectory},
      {"gone.desktop", "Gone", "", "Hidden", kUsageError, "", ""},
      {"kde-konsole.desktop", "Konsole", "konsole", "", kSuccess, "Konsole", kHomeDirectory},
      {"kdeonly.desktop", "KDE's", "plain", "", kSuccess, "KDE's", kHomeDirectory},
      {"long.desktop", "Long", "plain " + kTooLongArgument, "", kUsageError, "", ""},
      {"notkde.desktop", "Not", "plain", "NotShowIn", kSuccess, "Not", kHomeDirectory},
      {"quiet.desktop", "Quiet", "plain", "NoDisplay", kSuccess, "Quiet", kHomeDirectory},
      {"quoted.desktop", "Quoted", quoted + " --flag \"a b\"", "", kSuccess, "Quoted",
       kHomeDirectory},
      {"term.desktop", "Top", "top -d 1", "", kSuccess, "Top", "srv\\data"},
      {"world.desktop", "世界", "plain", "", kSuccess, "World", kHomeDirectory},
  };
}

// The words /bin/sh makes of a command line, one a line: the shell runs in the tool's
// place, with the same capture of its output.
std::string ShellWords(const std::string& command) {
  const Outcome words = Quirdex({}, "", [&] {
    const char* script = "eval \"set -- $1\"; printf '%s\\n' \"$@\"";
    ::execl("/bin/sh", "sh", "-c", script, "sh", command.c_str(), nullptr);
  });
  EXPECT_EQ(words.status, kSuccess) << command;
  return words.out;
}

class QuirdexAppsTest : public ScratchDirTest {
 protected:
  void SetUp() override {
    ScratchDirTest::SetUp();
    PutTree(dir_);
  }

  // A KDE session of a German user over the fixture tree.
  void Session() {
    ::setenv("XDG_DATA_HOME", (dir_ / "user").c_str(), 1);
    ::setenv("XDG_DATA_DIRS", (dir_ / "system").c_str(), 1);
    ::setenv("XDG_CURRENT_DESKTOP", "KDE", 1);
    ::setenv("PATH", (dir_ / "bin").c_str(), 1);
    ::setenv("HOME", kHome, 1);
    ::setenv("LANG", "de_DE.UTF-8", 1);
    for (const char* name : {"LANGUAGE", "LC_ALL", "LC_MESSAGES"}) ::unsetenv(name);
  }

  Outcome Run(const std::vector<std::string>& args) {
    return Quirdex(args, "", [&] { Session(); });
  }

  // What bash offers in the session after the words typed, the tool found as typed.
  std::string Completions(const std::string& typed) {
    const std::string script =
        "source " TOMERACK_SOURCE_DIR "/programs/quirdex/quirdex.bash; COMP_WORDS=(" + typed +
        "); COMP_CWORD=$((${#COMP_WORDS[@]} - 1)); "
        "_quirdex; echo \"${COMPREPLY[*]}\"";
    return Quirdex({}, "",
                   [&] {
                     Session();
                     // The completion's own tools besides the tree's programs.
                     ::setenv("PATH", (dir_ / "bin:/usr/bin:/bin").c_str(), 1);
                     ::execl("/bin/bash", "bash", "-c", script.c_str(), nullptr);
                   })
        .out;
  }

  std::string Record(int record) {
    ShelfFile shelf(machine::FileAccess::Read);
    const std::string text = shelf.ReadRecord(record);
    shelf.Close();
    return text;
  }
};

}  // namespace

TEST_F(QuirdexAppsTest, AppsAndAddFollowTheMenusRules) {
  std::string all;
  std::string shown;
  for (const Row& row : Rows(dir_)) {
    const std::string line = std::string(row.id) + '\t' + row.name + '\t' + row.command;
    all += line + '\t' + row.hiddenBy + '\n';
    if (std::string(row.hiddenBy).empty()) shown += line + '\n';
  }
  EXPECT_EQ(Run({"apps"}).out, shown);
  EXPECT_EQ(Run({"apps", "--all"}).out, all);

  for (const Row& row : Rows(dir_)) {
    SCOPED_TRACE(row.id);
    fs::remove(kShelfFileName);
    const Outcome added = Run({"add", row.id, "--slot", "7"});
    EXPECT_EQ(added.status, row.addStatus) << added.err;
    if (row.addStatus != kSuccess) {
      EXPECT_NE(added.err.find(row.id), std::string::npos) << added.err;
      EXPECT_FALSE(fs::exists(kShelfFileName));
      continue;
    }
    EXPECT_EQ(Record(NameRecord(7)), row.bookName);
    EXPECT_EQ(Record(DriveRecord(7)), "C");
    EXPECT_EQ(Record(DirectoryRecord(7)), row.directory);
    EXPECT_EQ(Record(CommandRecord(7)), row.command);
  }
}

TEST_F(QuirdexAppsTest, BashCompletesDesktopIds) {
  EXPECT_EQ(Completions(std::string("'") + QUIRDEX + "' add --slot 3 k"),
            "kde-konsole.desktop kdeonly.desktop\n");
  EXPECT_EQ(Completions(std::string("'") + QUIRDEX + "' add --"), "--slot --force --name --help\n");
  EXPECT_EQ(Completions(std::string("'") + QUIRDEX + "' add system/applications/co"),
            "system/applications/codes.desktop\n");
}

TEST_F(QuirdexAppsTest, TheShellGetsTheArgumentsOfTheExecLine) {
  const std::string program = (dir_ / "bin" / kQuotedProgram).string() + '\n';
  const std::map<std::string, std::string> words{
      {"quoted.desktop", program + "--flag\na b\n"},
      {"escapes.desktop", program + "say \"hi\"\ncost $5\nits\n \n"}};
  for (const Row& row : Rows(dir_)) {
    if (const auto expected = words.find(row.id); expected != words.end()) {
      EXPECT_EQ(ShellWords(row.command), expected->second) << row.id;
    }
  }
}

TEST_F(QuirdexAppsTest, AddFindsItsSlotAndItsEntry) {
  Run({"add", "editor"});
  Run({"add", "kde-konsole.desktop"});
  EXPECT_EQ(Record(NameRecord(1)), "Mine");
  EXPECT_EQ(Record(NameRecord(2)), "Konsole");

  const Outcome occupied = Run({"add", "cheese", "--slot", "1"});
  EXPECT_EQ(occupied.status, kUsageError);
  EXPECT_NE(occupied.err.find("--force"), std::string::npos) << occupied.err;
  EXPECT_EQ(Record(NameRecord(1)), "Mine");
  EXPECT_EQ(Run({"add", "cheese", "--slot", "1", "--force"}).status, kSuccess);
  EXPECT_EQ(Record(NameRecord(1)), "K\x84se");
  // Without --slot, --force still takes the first empty slot.
  EXPECT_EQ(Run({"add", "quiet", "--force"}).status, kSuccess);
  EXPECT_EQ(Record(NameRecord(3)), "Quiet");

  // A file's own path, in a folder of no menu; its name cut to a short spine's 3 letters.
  const Outcome byPath =
      Run({"add", (dir_ / "system/applications/kdeonly.desktop").string(), "--slot", "46"});
  EXPECT_EQ(byPath.status, kSuccess) << byPath.err;
  EXPECT_EQ(Record(NameRecord(46)), "KDE");
  EXPECT_NE(byPath.err.find("3 letters"), std::string::npos) << byPath.err;

  {
    ShelfFile shelf(machine::FileAccess::Write);
    for (int slot = 1; slot <= kSlots; ++slot) shelf.WriteRecord(CommandRecord(slot), "x");
    shelf.Close();
  }
  const Outcome full = Run({"add", "editor"});
  EXPECT_EQ(full.status, kUsageError);
  EXPECT_NE(full.err.find("every slot"), std::string::npos) << full.err;

  EXPECT_EQ(Run({"add", "missing"}).status, kUsageError);
  EXPECT_EQ(Run({"add", "link"}).status, kUsageError);
  const Outcome bus = Run({"add", "bus"});
  EXPECT_NE(bus.err.find("D-Bus"), std::string::npos) << bus.err;
}

// Every name goes on a book: only the letters its spine keeps count, each as the console
// shows it ("?" where nothing is close), without a blank at the end; of the names an entry
// gives, the one with the fewest "?" on the spine. add says what it made of the name.
TEST_F(QuirdexAppsTest, AddTakesEveryNameAsItsSpineShowsIt) {
  const struct {
    const char* id;
    const char* names;   // the entry's lines of names
    std::string stored;  // the shelf's bytes
    const char* note;    // a part of what add says of the name, or nothing
  } cases[] = {
      {"dash", "Name=Notepad \xe2\x80\x93 Editor\n", "Notepad", "cut to the 8 letters"},
      {"mark", "Name=Word\xe2\x84\xa2 Pro\n", "WordT Pr", "closest"},
      {"cyrillic", "Name=\xd0\x91\xd0\xbb\xd0\xbe\xd0\xba\xd0\xbd\xd0\xbe\xd1\x82\n", "???????",
       "closest"},
      {"polish", "Name=\xc5\x81\xc3\xb3\x64\xc5\xba \xc4\x86wiczenia\n", "L\xa2\x64z Cwi",
       "closest"},
      {"translated", "Name=Notepad\nName[de]=\xd0\x91\xd0\xbb\xd0\xbe\xd0\xba\n", "Notepad",
       nullptr},
      {"generic", "Name=\xe7\x8e\x8b\nGenericName[de]=Malen\n", "Malen", nullptr},
      {"blank", "Name=mtPaint Editor\n", "mtPaint", "the blank at its end"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.id);
    PutEntry(dir_ / "user/applications" / (std::string(c.id) + ".desktop"),
             std::string("Type=Application\nExec=plain\n") + c.names);
    fs::remove(kShelfFileName);
    const Outcome added = Run({"add", c.id, "--slot", "7"});
    EXPECT_EQ(added.status, kSuccess) << added.err;
    EXPECT_EQ(Record(NameRecord(7)), c.stored);
    if (c.note) {
      EXPECT_NE(added.err.find(c.note), std::string::npos) << added.err;
    } else {
      EXPECT_EQ(added.err, "");
    }
  }
}

// Two books whose spines would show the same: add says so, and --name gives one its own.
TEST_F(QuirdexAppsTest, AddSaysWhichSpineShowsTheSameName) {
  PutEntry(dir_ / "user/applications/sms.desktop",
           "Type=Application\nExec=plain\nName=KDE Connect SMS\n");
  PutEntry(dir_ / "user/applications/kdeconnect.desktop",
           "Type=Application\nExec=plain\nName=KDE Connect\n");
  EXPECT_EQ(Run({"add", "kdeconnect", "--slot", "3"}).err.find("on the spine"), std::string::npos);
  const Outcome same = Run({"add", "sms"});
  EXPECT_EQ(same.status, kSuccess);
  EXPECT_NE(same.err.find("\"KDE Conn\" is on the spine of slot 3 too; --name"), std::string::npos)
      << same.err;
  const Outcome named = Run({"add", "sms", "--slot", "1", "--force", "--name", "KDE SMS"});
  EXPECT_EQ(named.err, "");
  EXPECT_EQ(Record(NameRecord(1)), "KDE SMS");
  EXPECT_NE(named.out.find("KDE SMS"), std::string::npos) << named.out;
}

// A home that code page 437 cannot write is the book's directory all the same, in its
// closest form, which the launch's CD finds; add says so.
TEST_F(QuirdexAppsTest, AddTakesAHomeOutsideCodePage437) {
  const fs::path home = dir_ / "\xc5\x81ukasz";
  fs::create_directory(home);
  const Outcome added = Quirdex({"add", "editor", "--slot", "7"}, "", [&] {
    Session();
    ::setenv("HOME", home.c_str(), 1);
  });
  EXPECT_EQ(added.status, kSuccess) << added.err;
  std::string closest = (dir_ / "Lukasz").relative_path().string();
  std::ranges::replace(closest, '/', '\\');
  EXPECT_EQ(Record(DirectoryRecord(7)), closest);
  EXPECT_NE(added.err.find("stored as \"" + closest + "\", code page 437's closest"),
            std::string::npos)
      << added.err;
}

// The machine's own entries, as quirdex reads them and as GLib's menu code does: the same
// applications shown, the same names, and the words of each command as GLib would start
// it with no files to open (GLib gives %i, %c and %k values where a book passes none).
using QuirdexAppsOfThisMachine = ScratchDirTest;

TEST_F(QuirdexAppsOfThisMachine, AgreeWithGLib) {
  const Outcome listed = Quirdex({"apps", "--all"});
  ASSERT_EQ(listed.status, kSuccess) << listed.err;
  std::map<std::string, std::vector<std::string>> ours;
  std::istringstream lines(listed.out);
  for (std::string line; std::getline(lines, line);) {
    std::vector<std::string> fields;
    std::istringstream split(line);
    for (std::string field; std::getline(split, field, '\t');) fields.push_back(field);
    fields.resize(4);
    ours[fields[0]] = fields;
  }
  GList* apps = g_app_info_get_all();
  int compared = 0;
  for (GList* item = apps; item != nullptr; item = item->next) {
    GAppInfo* app = G_APP_INFO(item->data);
    const std::string id = g_app_info_get_id(app);
    SCOPED_TRACE(id);
    ASSERT_EQ(ours.count(id), 1u);
    const std::vector<std::string>& fields = ours[id];
    EXPECT_EQ(fields[3].empty(), g_app_info_should_show(app) != FALSE) << fields[3];
    EXPECT_EQ(fields[1], g_app_info_get_name(app));
    const char* exec = g_app_info_get_commandline(app);
    if (exec == nullptr) continue;
    std::string expanded;
    for (const char* c = exec; *c != '\0'; ++c) {
      if (*c == '%' && c[1] != '\0')
        expanded += *++c == '%' ? "%" : "";
      else
        expanded += *c;
    }
    gchar** words = nullptr;
    ASSERT_TRUE(g_shell_parse_argv(expanded.c_str(), nullptr, &words, nullptr));
    std::string expected;
    for (gchar** word = words; *word != nullptr; ++word) expected += std::string(*word) + '\n';
    g_strfreev(words);
    EXPECT_EQ(ShellWords(fields[2]), expected);
    ++compared;
  }
  g_list_free_full(apps, g_object_unref);
  std::cout << compared << " of this machine's applications compared\n";
}
