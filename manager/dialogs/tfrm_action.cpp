#include "manager/dialogs/tfrm_action.h"

#include <QTreeWidget>

#include "controls/qt_text.h"
#include "manager/core/agent_captions.h"
#include "manager/core/input_checks.h"
#include "manager/dialogs/input_refusal.h"
#include "manager/dialogs/stored_width.h"
#include "manager/seam/dialog_seam.h"
#include "platform/process.h"
#include "ui_tfrm_action.h"

namespace manager {

TfrmAction::TfrmAction(QWidget* parent, std::string templatesFolder, CreateTemplateCommand createTemplate)
    : QDialog(parent),
      ui_(new Ui::TfrmAction),
      templatesFolder_(std::move(templatesFolder)),
      createTemplate_(std::move(createTemplate))
{
    ui_->setupUi(this);
    setObjectName(QStringLiteral("frmAction"));
    setWindowFlags(Qt::Dialog | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    // Wide enough for the longest action beside a frame that holds a whole path.
    setFixedSize(640, 389);
    QTreeWidget* list = ui_->lstVActions;
    list->setColumnWidth(0, 210);
    for (const std::string& caption : ActionCaptions())
        new QTreeWidgetItem(list, QStringList{BytesToQString(caption)});

    // The frame shown is always that of the highlighted (current) action;
    // until one is chosen that is Launch Program's, highlighted but not
    // chosen, so OK waits for a choice. A choice and the highlight move
    // together, whichever moved (a program may select without moving the
    // highlight); Ctrl+click takes the choice back and leaves the highlight.
    connect(list, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem* current) {
        if (current && !ui_->lstVActions->selectedItems().isEmpty() && !current->isSelected())
            current->setSelected(true);
        showFrameOf(current ? QStringToBytes(current->text(0)) : std::string());
    });
    connect(list, &QTreeWidget::itemSelectionChanged, this, [this] {
        const QList<QTreeWidgetItem*> selected = ui_->lstVActions->selectedItems();
        if (!selected.isEmpty() && ui_->lstVActions->currentItem() != selected.front())
            ui_->lstVActions->setCurrentItem(selected.front(), 0, QItemSelectionModel::NoUpdate);
        ui_->btnOK->setEnabled(!selected.isEmpty());
    });
    const QList<QTreeWidgetItem*> launch = list->findItems(QStringLiteral("Launch Program"), Qt::MatchExactly);
    if (!launch.isEmpty())
        list->setCurrentItem(launch.front(), 0, QItemSelectionModel::NoUpdate);
    ui_->btnOK->setEnabled(false);
    connect(ui_->btnOK, &QPushButton::clicked, this, &TfrmAction::OKClick);

    // Addresses of a message are texts of at most 255 characters.
    LimitToMessageText(*ui_->edtForwardAddress);
    LimitToMessageText(*ui_->edtRedirectto);
    ui_->edtLoopCount->setEnabled(false);
    connect(ui_->chkLoop, &QCheckBox::toggled, ui_->edtLoopCount, &QWidget::setEnabled);
    connect(ui_->btnReplyBrowse, &QPushButton::clicked, this, [this] {
        browse(ui_->edtReplywith, "E-Mail Messages (*.eml);;All Files (*)", "EML", BytesToQString(templatesFolder_));
    });
    connect(ui_->btnCommandBrowse, &QPushButton::clicked, this, [this] { browseProgram(); });
    connect(ui_->btnSoundBrowse, &QPushButton::clicked, this,
            [this] { browse(ui_->edtSound, "WAV Files (*.wav);;All Files (*)", "wav", {}); });
    connect(ui_->btnScriptBrowse, &QPushButton::clicked, this,
            [this] { browse(ui_->edtScript, "tarselBasic Scripts (*.bas);;All Files (*)", "bas", {}); });
    // The user asked for a new template for this reply: once saved, it is the
    // reply; a composer closed unsaved leaves the field as it was.
    connect(ui_->btnCreateNew, &QPushButton::clicked, this, [this] {
        if (!createTemplate_)
            return;
        const std::string saved = createTemplate_(this);
        if (!saved.empty())
            ui_->edtReplywith->setText(BytesToQString(saved));
    });
    list->setFocus();
}

TfrmAction::~TfrmAction() = default;

std::string TfrmAction::SelectedCaption() const
{
    const QList<QTreeWidgetItem*> selected = ui_->lstVActions->selectedItems();
    return selected.isEmpty() ? std::string() : QStringToBytes(selected.front()->text(0));
}

std::string TfrmAction::Parameter() const { return QStringToBytes(ui_->edtMaster->text()); }
std::string TfrmAction::Extra() const { return QStringToBytes(ui_->edtMasterParams->text()); }

void TfrmAction::SelectAction(const std::string& caption)
{
    const QList<QTreeWidgetItem*> found =
        ui_->lstVActions->findItems(BytesToQString(caption), Qt::MatchFixedString);
    if (found.isEmpty())
        return;
    ui_->lstVActions->setCurrentItem(found.front());
    found.front()->setSelected(true);
}

QGroupBox* TfrmAction::frameOf(const std::string& upperCaption) const
{
    if (upperCaption == "LAUNCH PROGRAM")
        return ui_->frameLaunch;
    if (upperCaption == "PLAY SOUND")
        return ui_->framePlaySound;
    if (upperCaption == "FORWARD TO")
        return ui_->frameForward;
    if (upperCaption == "AUTO-REPLY")
        return ui_->frameAutoReply;
    if (upperCaption == "REDIRECT TO")
        return ui_->frameRedirect;
    if (upperCaption == "RUN AN TARSELSCRIPT")
        return ui_->frameScript;
    if (upperCaption == "DELAY THE AGENT")
        return ui_->frameDelay;
    return nullptr;
}

QLineEdit* TfrmAction::fieldOf(const std::string& upperCaption) const
{
    if (upperCaption == "LAUNCH PROGRAM")
        return ui_->edtCommand;
    if (upperCaption == "PLAY SOUND")
        return ui_->edtSound;
    if (upperCaption == "FORWARD TO")
        return ui_->edtForwardAddress;
    if (upperCaption == "AUTO-REPLY")
        return ui_->edtReplywith;
    if (upperCaption == "REDIRECT TO")
        return ui_->edtRedirectto;
    if (upperCaption == "RUN AN TARSELSCRIPT")
        return ui_->edtScript;
    return nullptr;
}

void TfrmAction::showFrameOf(const std::string& caption)
{
    for (QGroupBox* frame : {ui_->frameLaunch, ui_->framePlaySound, ui_->frameForward, ui_->frameAutoReply,
                             ui_->frameRedirect, ui_->frameScript, ui_->frameDelay})
        frame->hide();
    if (QGroupBox* frame = frameOf(UpperText(caption)))
        frame->show();
}

void TfrmAction::OKClick()
{
    const std::string name = UpperText(SelectedCaption());
    if (name.empty())
        return;
    QString parameter;
    if (name == "DELAY THE AGENT") {
        parameter = QString::number(ui_->edtSecs->value());
    } else if (QLineEdit* field = fieldOf(name)) {
        // A line break in an address, path or command line is refused here,
        // while the user can still mend it.
        if (!InputPasses(field, [field] { CheckOneLine("action parameter", QStringToBytes(field->text())); }))
            return;
        parameter = field->text();
    }
    ui_->edtMaster->setText(parameter);
    accept();
}

void TfrmAction::browse(QLineEdit* field, const char* filter, const char* suffix, const QString& folder)
{
    FileRequest request;
    request.caption = QStringLiteral("Open");
    request.filter = QString::fromLatin1(filter);
    request.defaultSuffix = QString::fromLatin1(suffix);
    const QString chosen = DialogSeam::ChooseFileIn(this, request, folder);
    if (!chosen.isEmpty())
        field->setText(chosen);
}

void TfrmAction::browseProgram()
{
    // Programs here carry no extension: the chooser tells them by their
    // executable bit, and no suffix is added to a typed name.
    FileRequest request;
    request.caption = QStringLiteral("Open");
    request.filter = QStringLiteral("Application files (*);;All Files (*)");
    request.programsFirst = true;
    const QString chosen = DialogSeam::ChooseFile(this, request);
    // The field is a command line: a path with blanks or quotes is quoted
    // so that the processor starts this program and not part of its path.
    if (!chosen.isEmpty())
        ui_->edtCommand->setText(BytesToQString(platform::QuoteCommandWord(QStringToBytes(chosen))));
}

}  // namespace manager
