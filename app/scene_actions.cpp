// The main window's classic positions and scene files: the actions of the
// picture's menu, the file dialog, and moving a scene into the controls.
#include <QAction>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QMenu>
#include <QSlider>
#include <QStandardPaths>
#include <QToolButton>

#include "app/drawing_area.h"
#include "app/main_window.h"
#include "app/windows.h"
#include "scene/info_panel.h"
#include "scene/positions.h"

namespace foko {
namespace {

const QString kSceneSuffix = QString::fromUtf8(kSceneFileExtension.data(),
                                               static_cast<qsizetype>(kSceneFileExtension.size()));

// "В двойном фокусе" from "в двойном фокусе".
QString Capitalised(const char* utf8) {
  QString text = QString::fromUtf8(utf8);
  if (!text.isEmpty()) text[0] = text[0].toUpper();
  return text;
}

std::string LocalPath(const QString& path) {
  return QFile::encodeName(path).toStdString();
}

}  // namespace

void TForm1::CreateSceneActions() {
  auto action = [this](const QString& text, QKeyCombination key) {
    auto* a = new QAction(text, this);
    a->setShortcut(QKeySequence(key));
    a->setShortcutContext(Qt::WindowShortcut);
    return a;
  };
  auto* positions = new QMenu(QStringLiteral("Положение предмета"), this);
  for (size_t i = 0; i < kClassicPositions.size(); ++i) {
    const ClassicPosition& p = kClassicPositions[i];
    QAction* a =
        action(Capitalised(p.words),
               QKeyCombination(Qt::CTRL, static_cast<Qt::Key>(Qt::Key_1 + static_cast<int>(i))));
    // As if the slider had been moved there: its own signal redraws.
    connect(a, &QAction::triggered, this,
            [this, distance = p.distance] { TrackBar1->setValue(distance); });
    positions->addAction(a);
    // The window holds them too, so that the keys work while the menu is shut.
    addAction(a);
    PositionActions[i] = a;
  }
  OpenSceneAction = action(QStringLiteral("Открыть сцену…"), Qt::CTRL | Qt::Key_O);
  connect(OpenSceneAction, &QAction::triggered, this, &TForm1::OpenSceneAs);
  SaveSceneAction = action(QStringLiteral("Сохранить сцену…"), Qt::CTRL | Qt::SHIFT | Qt::Key_S);
  connect(SaveSceneAction, &QAction::triggered, this, &TForm1::SaveSceneAs);

  auto* separator = new QAction(this);
  separator->setSeparator(true);
  Label1->addAction(separator);
  Label1->addAction(positions->menuAction());
  Label1->addAction(OpenSceneAction);
  Label1->addAction(SaveSceneAction);
}

SavedScene TForm1::CurrentScene() const {
  return SavedScene{ReadControls(), Zoom()};
}

void TForm1::ApplyScene(const SavedScene& scene) {
  const SceneControls& c = scene.controls;
  // Set by the program, the buttons do not click: the redraw comes last.
  (c.SpeedButton2Down ? SpeedButton2 : SpeedButton1)->setChecked(true);
  (c.SpeedButton4Down ? SpeedButton4 : SpeedButton3)->setChecked(true);
  Edit1->setText(QString::fromStdString(c.Edit1));
  Edit2->setText(QString::fromStdString(c.Edit2));
  Edit3->setText(QString::fromStdString(c.Edit3));
  TrackBar1->setValue(c.TrackBar1);
  TrackBar2->setValue(c.TrackBar2);
  TrackBar3->setValue(c.TrackBar3);
  for (const Check box : kChecks) CheckBox[box]->setChecked(c.checks[box]);
  SetZoom(KnownZoom(scene.zoom));
  SpeedButton1Click();
}

void TForm1::SaveSceneAs() {
  QString folder = sceneFolder_;
  if (folder.isEmpty() || !QFileInfo(folder).isDir())
    folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
  if (folder.isEmpty() || !QFileInfo(folder).isDir()) folder = QDir::homePath();
  const QString title = QString::fromStdString(
      SceneTitle(SpeedButton2->isChecked(), !SpeedButton4->isChecked(), scene_.A1, scene_.F));
  const QString suggested = QDir(folder).filePath(AppTitle() + QStringLiteral(" — ") + title +
                                                  QStringLiteral(".") + kSceneSuffix);
  QString path =
      env_.askScenePath ? env_.askScenePath(this, SceneDialog::Save, suggested) : QString();
  if (path.isEmpty()) return;
  // The file manager knows a scene by its extension.
  if (QFileInfo(path).suffix().compare(kSceneSuffix, Qt::CaseInsensitive) != 0)
    path += QStringLiteral(".") + kSceneSuffix;
  SaveSceneTo(path);
}

void TForm1::OpenSceneAs() {
  QString folder = sceneFolder_;
  if (folder.isEmpty() || !QFileInfo(folder).isDir())
    folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
  const QString path =
      env_.askScenePath ? env_.askScenePath(this, SceneDialog::Open, folder) : QString();
  if (!path.isEmpty()) OpenSceneFile(path);
}

bool TForm1::SaveSceneTo(const QString& path) {
  const SceneFileResult r =
      SaveSceneFile(CurrentScene(), SystemDecimalSeparator(), LocalPath(path));
  if (!r.ok) {
    ReportFault(r.message);
    return false;
  }
  sceneFolder_ = QFileInfo(path).absolutePath();
  return true;
}

bool TForm1::OpenSceneFile(const QString& path) {
  SavedScene scene;
  const SceneFileResult r = LoadSceneFile(LocalPath(path), SystemDecimalSeparator(), scene);
  if (!r.ok) {
    ReportFault(r.message);
    return false;
  }
  sceneFolder_ = QFileInfo(path).absolutePath();
  ApplyScene(scene);
  return true;
}

}  // namespace foko
