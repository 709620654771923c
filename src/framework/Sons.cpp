#include "Sons.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QPointer>
#include <QSoundEffect>
#include <QUrl>

namespace talvo {

namespace {

std::function<void()>& beepInstalado()
{
    static std::function<void()> beep;
    return beep;
}

void beep()
{
    if (beepInstalado())
        beepInstalado()();
    else
        QApplication::beep();
}

QString arquivo(const char* variavel, const char* nome)
{
    const QString definido = qEnvironmentVariable(variavel);
    if (!definido.isEmpty())
        return definido;
    return QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("sons/") + QLatin1String(nome));
}

// One player per file, living with the application, so a sound is not cut
// short when the window that asked for it closes.
QSoundEffect* player(const QString& caminho)
{
    static QHash<QString, QPointer<QSoundEffect>> players;
    QPointer<QSoundEffect>& p = players[caminho];
    if (!p) {
        p = new QSoundEffect(QCoreApplication::instance());
        p->setSource(QUrl::fromLocalFile(caminho));
    }
    return p;
}

void toca(const QString& caminho)
{
    try {
        if (!QFileInfo(caminho).isFile())
            beep();
        else
            player(caminho)->play();
    } catch (...) {
    }
}

} // namespace

QString ArquivoSomErro()
{
    return arquivo("TALVO_SOM_ERRO", "Erro.wav");
}

QString ArquivoSomOk()
{
    return arquivo("TALVO_SOM_OK", "ok.wav");
}

void SomErro()
{
    toca(ArquivoSomErro());
}

void SomOk()
{
    toca(ArquivoSomOk());
}

void InstalaBeep(std::function<void()> beep)
{
    beepInstalado() = std::move(beep);
}

} // namespace talvo
