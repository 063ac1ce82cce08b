// The program as a process: one copy per data folder, a killed copy blocks nothing, a data
// folder it can't use stops it, and quitting on a signal saves the files before anything waits.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QTest>
#include <filesystem>

#include "files/instance_lock.h"
#include "tests/files/test_files.h"
#include "tests/support/temp_dir.h"

namespace quillon {
namespace {

QStringList baseArgs(const test::TempDir& dir) {
  return {QStringLiteral("--data-dir"), QString::fromStdString(dir.path().string()),
          QStringLiteral("--no-system-midi"), QStringLiteral("--splash-ms"), QStringLiteral("0")};
}

std::map<std::string, std::uintmax_t> filesIn(const test::TempDir& dir) {
  std::map<std::string, std::uintmax_t> files;
  for (const auto& e : std::filesystem::directory_iterator(dir.path())) {
    files[e.path().filename().string()] = e.is_regular_file() ? e.file_size() : 0;
  }
  return files;
}

TEST(Process, ASecondCopyIsRefusedAndAKilledCopyBlocksNothing) {
  test::TempDir dir;
  QProcess first;
  first.start(QStringLiteral(QUILLON_EXE), baseArgs(dir));
  ASSERT_TRUE(first.waitForStarted());
  const std::string lock = dir.file(kInstanceLockFile);
  // Wait until the first copy holds the lock (taking it here would mean it does not yet).
  ASSERT_TRUE(QTest::qWaitFor([&] { return !InstanceLock::acquire(lock).has_value(); }, 20000));
  QTest::qWait(300);
  const auto before = filesIn(dir);

  QProcess second;
  second.start(QStringLiteral(QUILLON_EXE), baseArgs(dir) << QStringLiteral("--exit-when-shown"));
  ASSERT_TRUE(second.waitForFinished(60000));
  EXPECT_EQ(second.exitCode(), 1);
  EXPECT_TRUE(second.readAllStandardError().contains("QUILLON IS ALREADY RUNNING!"));
  EXPECT_EQ(filesIn(dir), before);

  first.kill();  // as a crash: no shutdown, no unlock
  ASSERT_TRUE(first.waitForFinished(20000));

  QProcess third;
  third.start(QStringLiteral(QUILLON_EXE), baseArgs(dir) << QStringLiteral("--exit-when-shown"));
  ASSERT_TRUE(third.waitForFinished(60000));
  EXPECT_EQ(third.exitCode(), 0) << third.readAllStandardError().toStdString();
  EXPECT_TRUE(third.readAllStandardOutput().contains("main-window-shown-ns"));
}

TEST(Process, SigtermClosesLikeTheUserAndKeepsTheImages) {
  test::TempDir dir;
  for (const char* splash : {"0", "5000"}) {  // with the main window up, and on the splash
    std::filesystem::remove(dir.file("userxv5.dat"));
    std::filesystem::remove(dir.file("buffxv5.dat"));
    QStringList args = baseArgs(dir);
    args[4] = QString::fromLatin1(splash);
    QProcess program;
    program.start(QStringLiteral(QUILLON_EXE), args);
    ASSERT_TRUE(program.waitForStarted());
    const std::string lock = dir.file(kInstanceLockFile);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !InstanceLock::acquire(lock).has_value(); }, 20000));
    QTest::qWait(500);
    program.terminate();  // SIGTERM
    ASSERT_TRUE(program.waitForFinished(30000));
    EXPECT_EQ(program.exitStatus(), QProcess::NormalExit) << splash;
    EXPECT_EQ(program.exitCode(), 0) << program.readAllStandardError().toStdString();
    EXPECT_EQ(std::filesystem::file_size(dir.file("userxv5.dat")), 426'825u) << splash;
    EXPECT_EQ(std::filesystem::file_size(dir.file("buffxv5.dat")), 638'467u) << splash;
  }
}

// A session manager sends SIGTERM and kills the program a few seconds later: with a long
// write for the module queued, the settings and both image files are written first, while the
// queue still drains; a second SIGTERM stops the drain and says what was not sent.
TEST(Process, QuittingSavesFirstAndASecondSignalStopsTheDrain) {
  test::TempDir dir;
  QProcess program;
  program.start(QStringLiteral(QUILLON_EXE), baseArgs(dir)
                                                 << QStringLiteral("--queue-user-writes"));
  ASSERT_TRUE(program.waitForStarted());
  QByteArray out;
  ASSERT_TRUE(QTest::qWaitFor(
      [&] {
        out += program.readAllStandardOutput();
        return out.contains("queued ");
      },
      60000))
      << program.readAllStandardError().toStdString();
  QElapsedTimer clock;
  clock.start();
  program.terminate();  // SIGTERM
  const std::vector<std::string> files = {"userxv5.dat", "buffxv5.dat", "virtual_module.dat"};
  ASSERT_TRUE(QTest::qWaitFor(
      [&] {
        return std::ranges::all_of(
            files, [&](const std::string& f) { return std::filesystem::exists(dir.file(f)); });
      },
      20000))
      << "the files wait for the queue to drain";
  EXPECT_EQ(program.state(), QProcess::Running) << "the queue was meant to take about a minute";
  EXPECT_EQ(std::filesystem::file_size(dir.file("userxv5.dat")), 426'825u);
  EXPECT_EQ(std::filesystem::file_size(dir.file("buffxv5.dat")), 638'467u);
  QTest::qWait(200);
  program.terminate();  // the session manager's patience ends
  ASSERT_TRUE(program.waitForFinished(20000)) << "the second SIGTERM did not stop the drain";
  const std::string err = program.readAllStandardError().toStdString();
  EXPECT_LT(clock.elapsed(), 30000);
  EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
  EXPECT_NE(err.find("again stops it"), std::string::npos) << err;
  EXPECT_NE(err.find("Not sent: "), std::string::npos) << err;
  EXPECT_NE(err.find("User Rhythm: 4"), std::string::npos) << err;  // the last item queued
}

// A data folder that can't be used stops the program with the reason; it never works in
// another folder (the system's temporary folder) instead.
TEST(Process, AnUnusableDataFolderStopsTheProgram) {
  test::TempDir dir;
  test::writeText(dir.file("plain"), "x");
  for (const std::string& folder : {dir.file("plain"), dir.file("plain") + "/quillon"}) {
    SCOPED_TRACE(folder);
    QProcess program;
    program.start(
        QStringLiteral(QUILLON_EXE),
        {QStringLiteral("--data-dir"), QString::fromStdString(folder),
         QStringLiteral("--no-system-midi"), QStringLiteral("--splash-ms"), QStringLiteral("0")});
    ASSERT_TRUE(program.waitForFinished(30000)) << "the program ran on";
    EXPECT_EQ(program.exitCode(), 2);
    const std::string err = program.readAllStandardError().toStdString();
    EXPECT_NE(err.find("The data folder " + folder + " cannot be used: "), std::string::npos)
        << err;
    EXPECT_NE(err.find("Quillon stops."), std::string::npos) << err;
  }
  EXPECT_EQ(test::readFile(dir.file("plain")), (std::vector<Byte>{'x'}));
}

}  // namespace
}  // namespace quillon

namespace quillon {
namespace {

// Neither an ALSA sequencer (its configuration cannot be read) nor a JACK server (the named
// one does not run, and none is started).
QProcessEnvironment withoutMidiSystems(const test::TempDir& dir) {
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert(QStringLiteral("ALSA_CONFIG_PATH"),
             QString::fromStdString(dir.file("no-alsa-configuration")));
  env.insert(QStringLiteral("JACK_DEFAULT_SERVER"),
             QStringLiteral("quillon-none-%1").arg(QCoreApplication::applicationPid()));
  env.insert(QStringLiteral("JACK_NO_START_SERVER"), QStringLiteral("1"));
  env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
  // The MIDI libraries keep a buffer or two to the end; their leaks are not what this checks.
  env.insert(QStringLiteral("ASAN_OPTIONS"), QStringLiteral("detect_leaks=0"));
  return env;
}

// What the MIDI libraries print when left to themselves.
bool libraryNoise(const QString& line) {
  static const char* const kMarks[] = {"ALSA lib", "Jack",   "JACK",    "jack server",
                                       "RtMidi",   "MidiIn", "MidiOut", "Cannot connect"};
  for (const char* mark : kMarks) {
    if (line.contains(QLatin1String(mark)) && !line.contains(QLatin1String("No ALSA sequencer")))
      return true;
  }
  return false;
}

TEST(Process, WithoutAlsaOrJackTheTerminalGetsOneLineAndNoLibraryNoise) {
  test::TempDir dir;
  struct Run {
    QString program;
    QStringList args;
  };
  const Run runs[] = {
      {QStringLiteral(QUILLON_EXE),
       {QStringLiteral("--data-dir"), QString::fromStdString(dir.path().string()),
        QStringLiteral("--splash-ms"), QStringLiteral("0"), QStringLiteral("--exit-when-shown")}},
      {QStringLiteral(QUILLON_CLI_EXE), {QStringLiteral("ports")}},
  };
  for (const Run& run : runs) {
    QProcess p;
    p.setProcessEnvironment(withoutMidiSystems(dir));
    p.start(run.program, run.args);
    ASSERT_TRUE(p.waitForFinished(60000)) << run.program.toStdString();
    const QString text = QString::fromUtf8(p.readAllStandardOutput() + p.readAllStandardError());
    EXPECT_EQ(p.exitCode(), 0) << text.toStdString();
    const QStringList lines = text.split(QLatin1Char('\n'));
    EXPECT_EQ(lines.filter(QStringLiteral("No ALSA sequencer and no JACK server")).size(), 1)
        << text.toStdString();
    for (const QString& line : lines) EXPECT_FALSE(libraryNoise(line)) << line.toStdString();
  }
}

}  // namespace
}  // namespace quillon
