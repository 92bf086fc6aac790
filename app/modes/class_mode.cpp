/*
 * Runs a lesson for the whole class as a window mode. Start checks that tasks can be set from the
 * scene, then starts a ClassServer on the configured address and port, falling back to any free
 * port. It keeps the teacher's controls and a seed, and fills the board with the address, code and
 * QR. Advance steps the board through Join, Asking and Revealed, opening each numbered task of the
 * seed's series on the server. ShowWayIn lays the way in over a task and back, with behind_
 * holding the phase underneath. End, reached from Leave or the window's Close event, stops the
 * server, keeps it briefly for closing handshakes, restores the controls and offers the results as
 * CSV.
 */
#include "app/modes/class_mode.h"

#include <QAction>
#include <QCoreApplication>
#include <QDir>
#include <QEvent>
#include <QFileInfo>
#include <QHostAddress>
#include <QStandardPaths>
#include <QTimer>

#include "app/controls_panel.h"
#include "app/drawing_area.h"
#include "app/zoom_memory.h"
#include "classroom/class_server.h"
#include "lesson/task_chooser.h"
#include "lesson/task_session.h"
#include "output/export.h"
#include "render/qt_program.h"
#include "util/program.h"

namespace foko {
namespace {

// How long an ended server stays for its pages' closing handshakes (the
// server cuts off, after two seconds, a page that does not finish it).
constexpr int kRetireMs = 3000;

// Prefixes every refusal shown when a session cannot start, so the message says what did not
// happen before it says why.
QString NotStarted(const QString& why) {
  return QStringLiteral("Урок для всего класса не начат: ") + why;
}

}  // namespace

// Each preference keeps its default when it is missing or invalid. A port of "8080" is taken,
// while "70000" or "abc" keeps kClassPort. An address that parses as IPv6, such as "::1", leaves
// the address empty, which means every IPv4 interface.
ClassNetwork UserClassNetwork() {
  ClassNetwork network;
  bool ok = false;
  const QVariant port = UserPreference("class/port");
  // When the preference is absent, toInt is never called and ok stays false, so the range check
  // below rejects it.
  const int n = port.isValid() ? port.toInt(&ok) : -1;
  if (ok && n >= 0 && n <= 65535) network.port = static_cast<quint16>(n);
  const QString address = UserPreference("class/address").toString().trimmed();
  QHostAddress parsed;
  if (!address.isEmpty() && parsed.setAddress(address) &&
      parsed.protocol() == QAbstractSocket::IPv4Protocol)
    network.address = parsed.toString();
  return network;
}

// Builds an ordered list without duplicates from cleaned paths, so two spellings of one folder
// give one entry. For example, a program folder of "/opt/f/bin" gives "/opt/f/bin/web" and then
// "/opt/f/share/fokorama/web".
QStringList WebFolderPlaces(const QString& programFolder, const QStringList& dataFolders,
                            const QString& buildTree, const QString& builtSite) {
  QStringList places;
  auto add = [&places](const QString& place) {
    const QString clean = QDir::cleanPath(place);
    if (!clean.isEmpty() && !places.contains(clean)) places << clean;
  };
  add(programFolder + QStringLiteral("/web"));
  add(programFolder + QStringLiteral("/../share/fokorama/web"));
  for (const QString& data : dataFolders) add(data + QStringLiteral("/fokorama/web"));
  // Only a program inside its build tree looks at the web edition built
  // beside it; an installed copy never does.
  const QString tree = QDir::cleanPath(buildTree);
  // The appended slashes stop a sibling folder that shares the prefix from matching. With tree
  // "/src/b" and program "/src/build/bin", "/src/build/bin/" does not start with "/src/b/". A
  // program folder equal to the tree does match.
  if (!tree.isEmpty() && !builtSite.isEmpty() &&
      (QDir::cleanPath(programFolder) + QLatin1Char('/')).startsWith(tree + QLatin1Char('/')))
    add(builtSite);
  return places;
}

// A place counts only when it holds kStudentPage as a regular file, and the list's order decides
// among several such places.
QString FirstWebFolder(const QStringList& places) {
  for (const QString& place : places)
    if (QFileInfo(place + QLatin1Char('/') + QLatin1String(kStudentPage)).isFile()) return place;
  return {};
}

// Without both build-tree macros, the tree and site stay empty, so WebFolderPlaces never adds the
// built site.
QString FindWebFolder() {
#if defined(FOKORAMA_BUILD_TREE) && defined(FOKORAMA_BUILT_SITE)
  const QString tree = QStringLiteral(FOKORAMA_BUILD_TREE),
                site = QStringLiteral(FOKORAMA_BUILT_SITE);
#else
  const QString tree, site;
#endif
  return FirstWebFolder(WebFolderPlaces(
      QCoreApplication::applicationDirPath(),
      QStandardPaths::standardLocations(QStandardPaths::GenericDataLocation), tree, site));
}

// advance_ and wayIn_ stay hidden until a session is on (see UpdateActions). The filter on the
// window lets its Close event end the session first.
ClassMode::ClassMode(const ModeContext& context, ClassModeEnv env, TaskSeedFn seed, QObject* parent)
    : WindowMode(parent), context_(context), env_(std::move(env)), seedFn_(std::move(seed)) {
  start_ = ModeAction(context.window, QStringLiteral("Урок для всего класса"),
                      {QKeySequence(Qt::Key_F10)});
  start_->setCheckable(true);
  // Checking start_ starts a session and unchecking it leaves. When a start fails, tell in Start
  // sets the check back.
  connect(start_, &QAction::triggered, this, [this] { Active() ? Leave() : Start(); });
  advance_ = ModeAction(context.window, QStringLiteral("Первая задача"),
                        {QKeySequence(Qt::Key_Return), QKeySequence(Qt::Key_Enter)});
  connect(advance_, &QAction::triggered, this, &ClassMode::Advance);
  wayIn_ = ModeAction(context.window, QStringLiteral("Адрес и код занятия"));
  wayIn_->setCheckable(true);
  connect(wayIn_, &QAction::triggered, this, &ClassMode::ShowWayIn);
  if (context.window) context.window->installEventFilter(this);
  UpdateActions();
}

// Ends the server directly, not through End, so no results are offered and the controls are not
// set back. Disconnecting first keeps the server's signals from reaching a mode that is being
// destroyed.
ClassMode::~ClassMode() {
  if (!server_) return;
  server_->disconnect(this);
  server_->End();
}

QList<QAction*> ClassMode::MenuActions() const {
  return {start_, advance_, wayIn_};
}

std::shared_ptr<const PictureMode> ClassMode::Instead() const {
  return std::make_shared<ClassBoardPicture>(board_);
}

// While a task is being asked, the image is hidden. When the way in is shown over a task, behind_
// decides instead: over an Asking task the image stays hidden, over a Revealed one it shows.
bool ClassMode::HidesImage() const {
  if (!server_) return false;
  const bool wayIn = board_.phase == BoardPhase::Join;
  return (wayIn && board_.taskBehind ? behind_ : board_.phase) == BoardPhase::Asking;
}

void ClassMode::UpdateActions() {
  const bool on = Active();
  start_->setChecked(on);
  // Esc ends as F10 does, but starts nothing.
  if (on)
    start_->setShortcuts({QKeySequence(Qt::Key_F10), QKeySequence(Qt::Key_Escape)});
  else
    start_->setShortcut(QKeySequence(Qt::Key_F10));
  // Hidden actions are out of the menu and their keys do nothing.
  advance_->setVisible(on);
  // The Enter entry's text names what Advance will do in the current phase.
  switch (board_.phase) {
    case BoardPhase::Join:
      advance_->setText(board_.taskBehind ? QStringLiteral("Вернуться к задаче")
                                          : QStringLiteral("Первая задача"));
      break;
    case BoardPhase::Asking:
      advance_->setText(QStringLiteral("Показать построение"));
      break;
    case BoardPhase::Revealed:
      advance_->setText(QStringLiteral("Следующая задача"));
      break;
  }
  // The way-in entry appears only after the first task has opened, and it is checked exactly while
  // the board shows the way in.
  wayIn_->setVisible(on && board_.number > 0);
  wayIn_->setChecked(on && board_.phase == BoardPhase::Join);
}

void ClassMode::Redraw() {
  UpdateActions();
  emit changed();
}

// Returns nullptr with the reason in *error in three cases: no web folder, a server that cannot
// start even on a free port, or a server with no URL for the students. In the last case the
// running server is ended first.
std::unique_ptr<ClassServer> ClassMode::StartServer(QString* error) const {
  const QString folder = env_.webFolder ? env_.webFolder() : QString();
  if (folder.isEmpty()) {
    *error = NotStarted(
        QStringLiteral("не найдена папка веб-версии программы со страницей для учеников (%1). "
                       "Переустановите программу из пакета; если программа собрана из исходного "
                       "кода, выполните "
                       "scripts/web.sh.")
            .arg(QLatin1String(kStudentPage)));
    return nullptr;
  }
  ClassServerOptions options;
  options.address = env_.network.address.isEmpty() ? QHostAddress(QHostAddress::AnyIPv4)
                                                   : QHostAddress(env_.network.address);
  options.port = env_.network.port;
  options.webFolder = folder;
  options.homePage = kStudentPage;
  options.interfaces = env_.interfaces;
  auto server = std::make_unique<ClassServer>(options);
  // Retries on port 0 only after a specific port has failed; if the port was already 0, the first
  // failure stands.
  if (!server->Start() && options.port != 0) {
    // The port is taken (another program, a session of another user): any
    // free one, which the board shows with the address.
    options.port = 0;
    server = std::make_unique<ClassServer>(options);
    server->Start();
  }
  if (!server->Running()) {
    *error = NotStarted(server->ErrorText() + QLatin1Char('.'));
    return nullptr;
  }
  if (server->Url().isEmpty()) {
    server->End();
    *error = NotStarted(
        QStringLiteral("компьютер не подключён к локальной сети, и ученики не смогут открыть "
                       "страницу занятия."));
    return nullptr;
  }
  return server;
}

// The refusal and server checks come before started() is emitted, so a failed start leaves the
// other modes and the scene as they were.
void ClassMode::Start() {
  if (server_) return;
  auto tell = [this](const std::string& message) {
    UpdateActions();  // the entry a trigger has just checked
    if (context_.reporter) context_.reporter->Error(kProgramName, message);
  };
  // F typed with a sign is drawn mirrored: no task can be set from it.
  if (const auto refusal = TaskRefusal(context_.controls->Read(), SystemDecimalSeparator())) {
    tell(std::string(*refusal));
    return;
  }
  QString error;
  std::unique_ptr<ClassServer> server = StartServer(&error);
  if (!server) {
    tell(error.toStdString());
    return;
  }
  // One mode at a time: the one on ends first and puts its scene back.
  emit started();
  // Read after started(), once the mode that was on has put its scene back, so End restores the
  // teacher's own scene.
  before_ = context_.controls->Read();
  // One seed for the whole session, so tasks 1, 2, 3 and onward come from one series.
  seed_ = seedFn_ ? seedFn_() : 0;
  server_ = std::move(server);
  connect(server_.get(), &ClassServer::countsChanged, this, [this](int joined, int answered) {
    board_.joined = joined;
    board_.answered = answered;
    emit changed();
  });
  connect(server_.get(), &ClassServer::connectionError, this, [this](const QString& what) {
    board_.notice = what.toStdString();
    emit changed();
  });
  // Resets the board to Join with number 0, then fills it in. The counts arrive later through
  // countsChanged.
  board_ = ClassBoard{};
  board_.url = server_->Url().toStdString();
  board_.code = server_->Session().Code();
  // A camera's student gets the code with the address; the written address
  // stays short for those who type it, the code large beside it.
  board_.qr = MakeQrCode(SessionJoinUrl(board_.url, board_.code));
  Redraw();
}

void ClassMode::Advance() {
  if (!server_) return;
  // From the way in over a task, Enter returns to the phase kept in behind_. Otherwise Asking
  // leads to a reveal, and Join or Revealed leads to the next task.
  if (board_.phase == BoardPhase::Join && board_.taskBehind) {
    board_.phase = behind_;
    board_.taskBehind = false;
    Redraw();
    return;
  }
  if (board_.phase == BoardPhase::Asking)
    Reveal();
  else
    OpenNextTask();
}

void ClassMode::ShowWayIn() {
  // Before any task there is nothing to return to, so only the entry's check is set back. When the
  // way in is already shown, the entry acts as Enter and goes back to the task.
  if (!server_ || board_.number == 0) {
    UpdateActions();
    return;
  }
  if (board_.phase == BoardPhase::Join) {
    Advance();
    return;
  }
  behind_ = board_.phase;
  board_.phase = BoardPhase::Join;
  board_.taskBehind = true;
  Redraw();
}

// The next number is one past the board's. The task is chosen from before_, the teacher's scene,
// not from the current controls, and is sized to the canvas. On failure the board keeps its phase
// and number.
void ClassMode::OpenNextTask() {
  const int width = context_.area->canvas().Width(), height = context_.area->canvas().Height();
  const int number = board_.number + 1;
  // Task n of the seed's series, framed as the tasks of «Проверь себя».
  const std::optional<Task> task =
      ChooseTask(LessonTaskChoice(), before_, LessonTaskFrame(width, height), seed_, number);
  if (!task || !server_->OpenTask(*task, width, height)) {
    if (context_.reporter) context_.reporter->Error(kProgramName, kNoTaskFits);
    return;
  }
  // A new task clears the previous answers, reveal and notice.
  board_.phase = BoardPhase::Asking;
  board_.taskBehind = false;
  board_.number = number;
  board_.task = task->controls;
  board_.answered = 0;
  board_.revealed = RevealResult{};
  board_.notice.clear();
  UpdateActions();
  // The window's controls show the task, as in «Проверь себя»; the board
  // draws it from its own copy.
  context_.controls->Set(board_.task);
}

// When the server gives no result, the board stays in Asking.
void ClassMode::Reveal() {
  const std::optional<RevealResult> result = server_->Reveal();
  if (!result) return;
  board_.revealed = *result;
  board_.phase = BoardPhase::Revealed;
  Redraw();
}

void ClassMode::Leave() {
  End(false);
}

bool ClassMode::eventFilter(QObject* watched, QEvent* event) {
  // Always returns false, so the Close event still reaches the window. With closing set, End does
  // not write the teacher's scene back into the controls.
  if (server_ && watched == context_.window && event->type() == QEvent::Close) End(true);
  return false;
}

void ClassMode::End(bool closing) {
  if (!server_) return;
  // server_ is moved out first, so Active is false for everything after it, including
  // UpdateActions and the save dialog. Results are made only when the session has at least one
  // task and one student.
  std::unique_ptr<ClassServer> server = std::move(server_);
  server->disconnect(this);
  server->End();
  const ClassSession& session = server->Session();
  const std::string csv =
      session.Tasks().empty() || session.Students().empty() ? std::string() : ResultsCsv(session);
  // It stays while its pages finish their closing handshakes.
  ClassServer* ended = server.release();
  ended->setParent(this);
  QTimer::singleShot(kRetireMs, ended, &QObject::deleteLater);

  board_ = ClassBoard{};
  UpdateActions();
  if (!closing) context_.controls->Set(before_);
  if (!csv.empty()) SaveResults(csv);
}

// Nothing is saved without a dialog function or when the dialog returns empty. The suggested file
// sits in Documents, or in the home folder when Documents is missing, and is named with the date
// and time to the minute.
void ClassMode::SaveResults(const std::string& csv) {
  if (!env_.askResultsPath) return;
  QString folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
  if (folder.isEmpty() || !QFileInfo(folder).isDir()) folder = QDir::homePath();
  const QDateTime now = env_.now ? env_.now() : QDateTime::currentDateTime();
  const QString suggested = QDir(folder).filePath(
      AppTitle() + QStringLiteral(" — результаты урока ") +
      now.toString(QStringLiteral("yyyy-MM-dd HH-mm")) + QStringLiteral(".csv"));
  QString path = env_.askResultsPath(context_.window, suggested);
  if (path.isEmpty()) return;
  // ".csv" is added unless the suffix is already csv in any letter case, so "итоги" becomes
  // "итоги.csv" while "итоги.CSV" stays as it is.
  if (QFileInfo(path).suffix().compare(QLatin1String("csv"), Qt::CaseInsensitive) != 0)
    path += QStringLiteral(".csv");
  const ExportResult r = SaveDocument(QByteArray::fromStdString(csv), path, "результаты урока");
  if (!r.ok && context_.reporter) context_.reporter->Error(kProgramName, r.message);
}

}  // namespace foko
