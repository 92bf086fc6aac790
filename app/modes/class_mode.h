// «Урок для всего класса» (F10): «Проверь себя» for the whole class, each
// student answering on a phone. The window starts the class session's server
// on the school's network, serving the web edition's folder, and the picture
// becomes the projector's board (classroom/class_board.h): the way in (the
// address, its QR code, the code, the students joined), then with Enter
// each task from the chooser with the live count of answers, Enter again
// the construction with every tap as a dot and the tally, and so on. Esc
// (or F10) ends the session: every page is told, and the teacher may save
// the results as a CSV table. Nothing else of the session is kept.
#pragma once

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <vector>

#include "app/dialogs/file_dialogs.h"
#include "app/mode_host.h"
#include "app/modes/mode_context.h"
#include "app/modes/predict_mode.h"
#include "classroom/class_board.h"
#include "classroom/lan_address.h"

class QEvent;

namespace foko {

class ClassServer;

// The port a session listens on unless the user's preferences name another
// (`[class] port`): one port for the school's firewall to let through.
inline constexpr quint16 kClassPort = 8765;

// Where the session's server listens.
struct ClassNetwork {
  QString address;            // an IPv4 address; empty: every IPv4 interface
  quint16 port = kClassPort;  // when taken, any free port instead; 0: any
};

// From the user's own preferences (`[class] port`, `[class] address` in
// ~/.config/Фокорама/Фокорама.conf); a value that is no port or no IPv4
// address is taken as not there.
ClassNetwork UserClassNetwork();

// The file the students' browsers open first; the folder must hold it.
inline constexpr const char* kStudentPage = "student.html";

// The places the web edition's folder is looked for, in order: `web` beside
// the program (a copy carried with it), the installed share folder relative
// to the program (bin/../share/fokorama/web) and in the system's data
// folders, and, for a program run from its build tree, the web edition
// built beside it.
QStringList WebFolderPlaces(const QString& programFolder, const QStringList& dataFolders,
                            const QString& buildTree, const QString& builtSite);
// The first of the places that holds the students' page; empty when none
// does.
QString FirstWebFolder(const QStringList& places);
// Both for this program as it runs.
QString FindWebFolder();

struct ClassModeEnv {
  // The web edition's folder; empty: none, and no session can start.
  std::function<QString()> webFolder = FindWebFolder;
  ClassNetwork network;
  // The results' save dialog, or a stand-in; empty when cancelled.
  std::function<QString(QWidget* parent, const QString& suggested)> askResultsPath = AskResultsPath;
  // The time that names the results' file.
  std::function<QDateTime()> now = [] { return QDateTime::currentDateTime(); };
  // The machine's network interfaces; empty: as they are.
  std::function<std::vector<NetInterface>()> interfaces;
};

class ClassMode : public WindowMode {
  Q_OBJECT
 public:
  ClassMode(const ModeContext& context, ClassModeEnv env, TaskSeedFn seed,
            QObject* parent = nullptr);
  // Ends a session still on: every page is told.
  ~ClassMode() override;

  QList<QAction*> MenuActions() const override;
  bool Active() const override { return server_ != nullptr; }
  bool Exclusive() const override { return true; }
  // Ends the session and offers to save its results.
  void Leave() override;
  std::shared_ptr<const PictureMode> Instead() const override;
  // The task stays as it was set; the students answer, not the teacher.
  bool Click(QPoint) override { return Active(); }
  // The task's scene is the session's: what the students were sent.
  bool KeepsScene() const override { return true; }
  bool LetsDrag() const override { return false; }
  bool HidesImage() const override;

  void Start();
  // Enter: the first or the next task, the reveal, or back to the task from
  // the way in.
  void Advance();
  // The way in again, over the task (and back).
  void ShowWayIn();

  // What the projector shows, and the server while a session is on.
  const ClassBoard& Board() const { return board_; }
  const ClassServer* Server() const { return server_.get(); }

 protected:
  // The window closing ends the session first, so that every page is told.
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  std::unique_ptr<ClassServer> StartServer(QString* error) const;
  void OpenNextTask();
  void Reveal();
  void End(bool closing);
  void SaveResults(const std::string& csv);
  void UpdateActions();
  void Redraw();

  ModeContext context_;
  ClassModeEnv env_;
  TaskSeedFn seedFn_;
  std::unique_ptr<ClassServer> server_;
  ClassBoard board_;
  BoardPhase behind_ = BoardPhase::Join;  // under the way in shown again
  SceneControls before_;                  // the teacher's scene, put back at the end
  uint64_t seed_ = 0;
  QAction* start_ = nullptr;  // «Урок для всего класса», F10; Esc too while on
  QAction* advance_ = nullptr;  // Enter: its text says what it does now
  QAction* wayIn_ = nullptr;    // «Адрес и код занятия», during the tasks
};

}  // namespace foko
